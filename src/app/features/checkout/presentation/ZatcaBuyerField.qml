import QtQuick
import QtQuick.Controls
import Velmora

// One field of the company tax invoice sheet: its label, the input and,
// once a save was tried, its message. A digits field takes 0-9 in Latin,
// Arabic-Indic and Extended Arabic-Indic digits only, written left to right.
Column {
    id: field
    property string key
    property string label
    property int maxLength: 191
    property bool digits: false
    property string message
    property alias text: input.text
    signal edited()
    spacing: 4
    objectName: "zatca-buyer-" + key
    Text {
        text: field.label
        font.pixelSize: 13
        color: ColorManager.inkColor
    }
    TextField {
        id: input
        objectName: "zatca-buyer-input-" + field.key
        width: parent.width
        maximumLength: field.maxLength
        horizontalAlignment: field.digits ? TextInput.AlignLeft : (Tr.isRtl ? TextInput.AlignRight : TextInput.AlignLeft)
        LayoutMirroring.enabled: field.digits ? false : Tr.isRtl
        inputMethodHints: field.digits ? Qt.ImhDigitsOnly : Qt.ImhNone
        validator: field.digits ? digitsOnly : null
        placeholderText: field.key === "vat" ? "3xxxxxxxxxxxxx3" : ""
        onTextEdited: field.edited()
        RegularExpressionValidator { id: digitsOnly; regularExpression: new RegExp("[0-9\u0660-\u0669\u06F0-\u06F9]*") }
    }
    Text {
        visible: field.message.length > 0
        width: parent.width
        text: field.message
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: 12
        color: ColorManager.dangerInk
    }
}
