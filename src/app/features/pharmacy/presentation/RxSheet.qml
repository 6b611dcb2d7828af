import QtQuick
import QtQuick.Controls
import Velmora

// The prescription of a controlled medicine: number and patient required,
// the doctor optional; offline, a note that it is kept without the
// pharmacist PIN. Continue closes with true once both required fields are
// filled; Cancel closes with nothing. A tap outside does not close it.
VoDialogPopup {
    id: dialog
    objectName: "rx-sheet"
    property QtObject model
    property QtObject reply
    dismissible: false
    onFinished: function(value) { if (reply) reply.take(value === undefined ? null : value) }
    onOpened: numberField.forceActiveFocus()

    function submit() { if (dialog.model && dialog.model.submit()) dialog.closeWith(true) }

    component RxField: TextField {
        id: field
        property string errorText
        width: parent ? parent.width : 380
        maximumLength: 120
        horizontalAlignment: TextInput.AlignLeft
        font.family: "Cairo"; font.pixelSize: 15
        leftPadding: 12; rightPadding: 12; topPadding: 10; bottomPadding: 10
        background: Rectangle {
            radius: 8
            color: "transparent"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.errorText.length > 0 ? "#DC2626" : (field.activeFocus ? VoDialogKit.tone("neutral") : VoDialogKit.colors.border)
        }
    }

    VoDialog {
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        id: card
        // 380 of content inside the card's padding.
        maxWidth: 428
        title: dialog.model ? dialog.model.text("rxTitle") : ""
        icon: "nav.orders"
        tone: "warning"
        closeButton: false
        primaryLabel: dialog.model ? dialog.model.text("rxContinue") : ""
        primaryKey: "rx-sheet-continue"
        secondaryLabel: dialog.model ? dialog.model.text("cancel") : ""
        onPrimaryClicked: dialog.submit()
        onSecondaryClicked: dialog.closeWith(undefined)
        Column {
            width: parent ? parent.width : 380
            spacing: 10
            FontMetrics { id: errorMetrics; font.family: "Cairo"; font.pixelSize: 12 }
            Text {
                objectName: "rx-sheet-heading"
                width: parent.width
                text: dialog.model ? dialog.model.productName + " — " + dialog.model.text("rxControlledNote") : ""
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: card.c.title
                font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            RxField {
                id: numberField
                objectName: "rx-sheet-number"
                placeholderText: dialog.model ? dialog.model.text("rxNumber") + " *" : ""
                errorText: dialog.model ? dialog.model.numberError : ""
                text: dialog.model ? dialog.model.number : ""
                onTextEdited: if (dialog.model) dialog.model.number = text
                onAccepted: patientField.forceActiveFocus()
            }
            // Its room is kept while there is no error: the fields and the
            // buttons stay where the finger is when "Required" comes.
            Text {
                objectName: "rx-sheet-number-error"
                width: parent.width
                height: Math.ceil(errorMetrics.lineSpacing)
                horizontalAlignment: Text.AlignLeft
                text: numberField.errorText
                color: "#DC2626"; font.family: "Cairo"; font.pixelSize: 12
            }
            RxField {
                id: patientField
                objectName: "rx-sheet-patient"
                placeholderText: dialog.model ? dialog.model.text("rxPatient") + " *" : ""
                errorText: dialog.model ? dialog.model.patientError : ""
                text: dialog.model ? dialog.model.patient : ""
                onTextEdited: if (dialog.model) dialog.model.patient = text
                onAccepted: doctorField.forceActiveFocus()
            }
            // Its room is kept while there is no error: the fields and the
            // buttons stay where the finger is when "Required" comes.
            Text {
                objectName: "rx-sheet-patient-error"
                width: parent.width
                height: Math.ceil(errorMetrics.lineSpacing)
                horizontalAlignment: Text.AlignLeft
                text: patientField.errorText
                color: "#DC2626"; font.family: "Cairo"; font.pixelSize: 12
            }
            RxField {
                id: doctorField
                objectName: "rx-sheet-doctor"
                placeholderText: dialog.model ? dialog.model.text("rxDoctor") : ""
                text: dialog.model ? dialog.model.doctor : ""
                onTextEdited: if (dialog.model) dialog.model.doctor = text
                onAccepted: dialog.submit()
            }
            Text {
                objectName: "rx-sheet-offline"
                visible: dialog.model ? dialog.model.offline : false
                width: parent.width
                text: dialog.model ? dialog.model.text("rxOffline") : ""
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: card.c.body
                font.family: "Cairo"; font.pixelSize: 12
            }
        }
    }
}
