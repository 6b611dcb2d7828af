import QtQuick
import QtQuick.Controls
import Velmora.Core

// The token-styled field of the sign-in screens: label above, error text
// below when given and not empty.
Column {
    id: root
    property string label
    property string errorText
    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias maximumLength: input.maximumLength
    property alias inputHints: input.inputMethodHints
    property alias validator: input.validator
    property alias fieldEnabled: input.enabled
    signal edited(string text)
    signal submitted()
    spacing: 4
    readonly property bool hasError: errorText.length > 0

    MandatoryFieldLabel {
        // As wide as the field, so the label starts at its start edge in
        // right-to-left too.
        width: root.width
        label: root.label
        font.family: Typography.bodyMd.font.family
        font.pixelSize: Typography.bodyMd.font.pixelSize
        font.weight: Font.DemiBold
        color: AppTokens.ink
    }
    TextField {
        id: input
        objectName: root.objectName.length ? root.objectName + ".input" : "appTextField.input"
        width: root.width
        leftPadding: 16; rightPadding: 16; topPadding: 12; bottomPadding: 12
        font: Typography.bodyLg.font
        color: AppTokens.ink
        horizontalAlignment: TextInput.AlignLeft
        onTextEdited: root.edited(text)
        onAccepted: root.submitted()
        background: Rectangle {
            objectName: "appTextField.border"
            radius: 8
            color: input.enabled ? AppTokens.surface : Qt.rgba(AppTokens.muted.r, AppTokens.muted.g, AppTokens.muted.b, 0.05)
            border.width: !input.enabled ? 1 : input.activeFocus ? 2 : 1.5
            border.color: !input.enabled ? Qt.rgba(AppTokens.border.r, AppTokens.border.g, AppTokens.border.b, 0.5)
                          : root.hasError ? AppTokens.danger : input.activeFocus ? AppTokens.brand : AppTokens.border
        }
    }
    Text {
        objectName: "appTextField.error"
        visible: root.hasError
        // Starts where the field starts: on the right in a right-to-left UI.
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        text: root.errorText
        font: Typography.bodySm.font
        color: AppTokens.danger
    }
}
