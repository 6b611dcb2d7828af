import QtQuick
import Velmora

// A section heading of the receipt layout screen.
Text {
    topPadding: 6
    color: AppTokens.ink
    font.family: "Cairo"
    font.pixelSize: 16
    font.weight: Font.Bold
}
