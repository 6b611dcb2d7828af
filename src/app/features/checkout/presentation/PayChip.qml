import QtQuick
import QtQuick.Controls
import Velmora

// A quick choice of the pay pages: a rounded chip with a label.
Button {
    id: chip
    property string label
    property color tint: ColorManager.inkColor
    implicitHeight: 48
    // Label and all, as a greyed key of the numpad beside it: a chip that
    // takes no tap never looks as if it would.
    opacity: chip.enabled ? 1 : 0.45
    leftPadding: 18
    rightPadding: 18
    background: Rectangle {
        radius: 24
        color: Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.down ? 0.20 : 0.10)
        border.width: 1
        border.color: Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, 0.35)
    }
    contentItem: Text {
        text: chip.label
        color: chip.tint
        font.pixelSize: 17
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
