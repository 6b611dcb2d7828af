import QtQuick
import QtQuick.Controls
import Velmora

// A row's label count: − , the typed number (digits only, up to three), +.
// The text keeps what was typed while it reads the count it reported.
Row {
    id: field
    property int value: 0
    property bool fieldEnabled: true
    property var model
    signal reported(int value)
    spacing: 4
    onValueChanged: if (model) input.text = model.countFieldText(input.text, value)
    LabelSheetChip {
        objectName: field.objectName + "-minus"
        label: "−"; implicitWidth: 40
        usable: field.fieldEnabled && field.value > 0
        onClicked: field.reported(Math.max(0, field.value - 1))
    }
    TextField {
        id: input
        objectName: field.objectName + "-text"
        width: 64; height: 40
        enabled: field.fieldEnabled
        horizontalAlignment: TextInput.AlignHCenter
        font.bold: true
        maximumLength: 3
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
        text: String(field.value)
        onTextEdited: if (field.model) field.reported(field.model.typedCount(text))
    }
    LabelSheetChip {
        objectName: field.objectName + "-plus"
        label: "+"; implicitWidth: 40
        usable: field.fieldEnabled && field.value < 500
        onClicked: field.reported(Math.min(500, field.value + 1))
    }
}
