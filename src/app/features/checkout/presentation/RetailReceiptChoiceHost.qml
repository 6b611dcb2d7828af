import QtQuick
import QtQuick.Controls
import Velmora

// The receipt choice after a retail quick sale, over every page: the sale
// screen has already gone back to the menu when the cashier answers.
Item {
    id: host
    anchors.fill: parent
    readonly property var flow: PayScreen ? PayScreen.retailReceipts : null
    readonly property bool shown: !!flow && flow.open
    // The dialog is built at its first showing and kept.
    property VoDialogPopup popup: null
    onShownChanged: {
        if (shown) {
            if (!popup) popup = receiptChoice.createObject(host)
            popup.done = false
            popup.parent = Overlay.overlay
            popup.open()
        } else if (popup && popup.visible) {
            popup.closeWith(true)
        }
    }

    Component {
        id: receiptChoice
        VoDialogPopup {
            id: popup
            onFinished: if (host.flow && host.flow.open) host.flow.dismiss()
            VoDialog {
                id: card
                objectName: "retail-receipt-dialog"
                width: Math.min(520, (popup.parent ? popup.parent.width : 520) - 48)
                title: Tr.t("Sale completed")
                message: Tr.t("Print receipt or skip?")
                icon: "check"
                tone: "success"
                maxWidth: 520
                primaryLabel: Tr.t("retail.print")
                primaryKey: "retail-receipt-print"
                secondaryLabel: Tr.t("retail.skip")
                onPrimaryClicked: host.flow.print()
                onSecondaryClicked: host.flow.skip()
                onCloseClicked: host.flow.dismiss()
                CheckBox {
                    objectName: "retail-receipt-remember"
                    text: Tr.t("Remember this choice on this device")
                    checked: host.flow ? host.flow.remember : false
                    onToggled: host.flow.remember = checked
                }
            }
        }
    }
}
