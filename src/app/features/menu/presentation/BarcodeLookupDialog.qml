import QtQuick
import QtQuick.Controls
import Velmora

// The barcode button's dialog: the cashier types (or scans into the field)
// a code to look up.
VoDialogPopup {
    id: dialog
    objectName: "barcode-lookup-dialog"
    property string initialCode
    property QtObject reply
    onFinished: function(value) { if (reply) reply.take(value === undefined ? null : value) }
    onOpened: codeField.forceActiveFocus()

    VoDialog {
        title: Tr.t("scan.lookupTitle")
        icon: "search"
        primaryLabel: Tr.t("scan.lookupFind")
        primaryKey: "barcode-lookup-find"
        onPrimaryClicked: if (codeField.text.trim().length > 0) dialog.closeWith(codeField.text.trim())
        onCloseClicked: dialog.closeWith(undefined)
        TextField {
            id: codeField
            objectName: "barcode-lookup-field"
            width: 320
            text: dialog.initialCode
            placeholderText: Tr.t("scan.lookupHint")
            onAccepted: if (text.trim().length > 0) dialog.closeWith(text.trim())
        }
    }
}
