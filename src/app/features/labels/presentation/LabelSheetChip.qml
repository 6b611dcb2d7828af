import QtQuick
import Velmora

// One chip of the label sheet: filled when selected; a disabled chip is
// drawn at 45 % and ignores taps.
Rectangle {
    id: chip
    property string label
    property bool selected: false
    property bool usable: true
    signal clicked()
    readonly property bool filled: selected && usable
    implicitWidth: caption.implicitWidth + 28
    implicitHeight: 40
    radius: 20
    opacity: usable ? 1 : 0.45
    color: filled ? AppTokens.brand : ColorManager.surfaceColor
    border.width: 1
    border.color: filled ? AppTokens.brand : ColorManager.layoutPanelBorder
    Accessible.role: Accessible.Button
    Accessible.name: label
    Text {
        id: caption
        anchors.centerIn: parent
        text: chip.label
        color: chip.filled ? "white" : ColorManager.darkTextColor
        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Medium
    }
    MouseArea { anchors.fill: parent; enabled: chip.usable; onClicked: chip.clicked() }
}
