import QtQuick
import Velmora.Core

// The error line under a form field; nothing for a blank message.
Row {
    id: line
    property string message
    objectName: "inlineFieldError.text"
    visible: message.trim().length > 0
    topPadding: 6
    leftPadding: 4
    spacing: 6
    KitIcon { width: 18; height: 18; name: "error"; color: AppTokens.danger }
    Text {
        text: line.message
        color: AppTokens.danger
        font.family: "Cairo"; font.pixelSize: 14
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(font.pixelSize * 1.4)
    }
}
