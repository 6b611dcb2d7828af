import QtQuick
import Velmora.Core

// A field label, with a red " *" when mandatory (required).
Text {
    property string label
    property bool mandatory: false
    textFormat: Text.StyledText
    text: label + (mandatory ? "<font color=\"#FF6666\"> *</font>" : "")
    color: ColorManager.darkTextColor
    font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
    horizontalAlignment: Text.AlignLeft
}
