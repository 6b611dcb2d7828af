import QtQuick
import QtQuick.Controls
import Velmora

// A choice of the order options: filled in the primary colour when chosen.
Button {
    id: choice
    property string label
    property bool selected: false
    implicitHeight: 48
    leftPadding: 16
    rightPadding: 16
    background: Rectangle {
        radius: 12
        color: choice.selected ? ColorManager.buttonColor : "transparent"
        border.width: 1.5
        border.color: choice.selected ? ColorManager.buttonColor : ColorManager.fieldBorderColor
    }
    contentItem: Text {
        text: choice.label
        color: choice.selected ? ColorManager.onButtonColor : ColorManager.inkColor
        font.pixelSize: 15
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
