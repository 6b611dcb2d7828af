import QtQuick
import QtQuick.Controls
import Velmora

// "By weight" or "By amount": filled with the primary colour when selected.
AbstractButton {
    id: tab
    property string label
    property bool selected: false
    focusPolicy: Qt.NoFocus
    implicitHeight: 40
    background: Rectangle { radius: 10; color: tab.selected ? AppTokens.brand : ColorManager.bgLightColor }
    contentItem: Text {
        text: tab.label
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        color: tab.selected ? "white" : ColorManager.darkTextColor
        font.pixelSize: 13; font.weight: Font.Medium
    }
}
