import QtQuick
import QtQuick.Controls
import Velmora.Core

// One labelled field of the till's sheets (quick add, barcodes): its label,
// the input and, under it, what is missing.
Column {
    id: field
    property string label
    property string errorText
    property alias input: input
    property alias text: input.text
    property alias hint: input.placeholderText
    property alias maximumLength: input.maximumLength
    property alias validator: input.validator
    property alias inputHints: input.inputMethodHints
    property alias fieldEnabled: input.enabled
    property alias alignment: input.horizontalAlignment
    // The input reads left to right in every language (numbers).
    property bool ltr: false
    signal submitted()
    spacing: 6

    Text {
        width: field.width
        text: field.label
        color: AppTokens.ink
        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
    }
    TextField {
        id: input
        objectName: field.objectName + ".input"
        LayoutMirroring.enabled: field.ltr ? false : undefined
        width: field.width
        leftPadding: 14; rightPadding: 14; topPadding: 12; bottomPadding: 12
        font.family: "Cairo"; font.pixelSize: 17
        color: AppTokens.ink
        onAccepted: field.submitted()
        background: Rectangle {
            radius: 10
            color: AppTokens.surface
            border.width: input.activeFocus ? 2 : 1.5
            border.color: field.errorText.length > 0 ? AppTokens.danger
                        : input.activeFocus ? AppTokens.brand : AppTokens.border
        }
    }
    Text {
        objectName: field.objectName + ".error"
        visible: field.errorText.length > 0
        width: field.width
        wrapMode: Text.Wrap
        text: field.errorText
        color: AppTokens.danger
        font.family: "Cairo"; font.pixelSize: 13
    }
}
