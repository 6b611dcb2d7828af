import QtQuick
import QtQuick.Controls
import Velmora

// An outlined header button of the pay screen: label and an optional key hint.
Button {
    id: ghost
    property string label
    property string keyHint
    property bool busy: false
    implicitHeight: 60
    leftPadding: 14
    rightPadding: 14
    enabled: !busy
    background: Rectangle {
        radius: 12
        color: ghost.down ? ColorManager.selectedTint : "transparent"
        border.width: 1.5
        border.color: ColorManager.fieldBorderColor
    }
    contentItem: Row {
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: ghost.label
            color: ColorManager.inkColor
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        KeyHintChip {
            keyboard: KeyboardPresence
            visible: ghost.keyHint.length > 0 && keyboardSeen
            anchors.verticalCenter: parent.verticalCenter
            label: ghost.keyHint
        }
    }
}
