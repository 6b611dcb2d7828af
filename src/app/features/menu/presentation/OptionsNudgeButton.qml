import QtQuick
import QtQuick.Controls
import Velmora

// A small weight adjuster ("-50g", "+100g").
AbstractButton {
    id: nudge
    property string label
    focusPolicy: Qt.NoFocus
    implicitHeight: 36
    background: Rectangle { radius: 8; color: ColorManager.bgLightColor }
    contentItem: Text {
        text: nudge.label
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        color: ColorManager.darkTextColor
        font.pixelSize: 12
    }
}
