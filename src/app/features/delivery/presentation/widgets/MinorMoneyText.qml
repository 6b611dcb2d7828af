import QtQuick
import Velmora

// An amount in minor units of `currency`, placed like any text; its digits,
// sign and code always run left to right, also on Arabic screens. With
// `colorBySign` money owed shows red and money given back green.
Text {
    property real amountMinor: 0
    property string currency: "SAR"
    property bool colorBySign: false
    // The style's own colour: the theme's dark text unless a page gives one.
    property color styleColor: ColorManager.darkTextColor
    // The plain amount, without the isolate marks around the shown text.
    readonly property string amountText: DeliveryKit.money(amountMinor, currency)
    text: "\u2066" + amountText + "\u2069"
    color: DeliveryKit.amountColor(amountMinor, colorBySign, styleColor)
    font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
    textFormat: Text.PlainText
}
