import QtQuick
import QtQuick.Controls
import Velmora

// One control of the navigation tool bar: a glyph alone in a 44 box, or the
// glyph and a label; 40 % opaque and deaf to taps while disabled. It never
// takes the keyboard focus, so a search being typed keeps it.
AbstractButton {
    id: tool
    property string tip
    property string label
    property bool stretch: false
    default property alias glyph: glyphHolder.data
    focusPolicy: Qt.NoFocus
    height: 44
    implicitWidth: label.length ? row.implicitWidth + 24 : 44
    opacity: enabled ? 1 : 0.4
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    Accessible.role: Accessible.Button
    Accessible.name: tip
    background: Rectangle {
        radius: 10
        color: tool.pressed ? ColorManager.selectedTint : ColorManager.cardColor
        border.width: 1
        border.color: ColorManager.fieldBorderColor
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Item { id: glyphHolder; width: childrenRect.width; height: childrenRect.height; anchors.verticalCenter: parent.verticalCenter }
            Text {
                visible: tool.label.length > 0
                text: tool.label
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 13; font.bold: true
                color: PosNavColors.text
                elide: Text.ElideRight
            }
        }
    }
}
