import QtQuick
import Velmora

// A section title of the options sheet.
Text {
    width: parent ? parent.width : implicitWidth
    horizontalAlignment: Text.AlignLeft
    color: ColorManager.darkTextColor
    font.pixelSize: 14; font.weight: Font.DemiBold
}
