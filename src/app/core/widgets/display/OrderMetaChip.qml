import QtQuick
import QtQuick.Controls
import Velmora.Core

// Icon and label on one line; the tooltip, when not empty, is also the
// accessible label.
Item {
    id: chip
    property string icon
    property string label
    property string tooltip
    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 8
    Accessible.name: tooltip
    ToolTip.text: tooltip
    ToolTip.visible: tooltip.length > 0 && hover.hovered
    HoverHandler { id: hover }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        KitIcon { width: 16; height: 16; name: chip.icon; color: ColorManager.blueMainColor; anchors.verticalCenter: parent.verticalCenter }
        Text { text: chip.label; elide: Text.ElideRight; color: ColorManager.darkTextColor; font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold }
    }
}
