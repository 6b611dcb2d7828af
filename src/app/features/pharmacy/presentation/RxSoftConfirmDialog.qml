import QtQuick
import QtQuick.Controls
import Velmora

// "This product needs a prescription — checked?": yes closes with true,
// Cancel with false; a tap outside does not close it.
VoDialogPopup {
    id: dialog
    objectName: "rx-soft-confirm-dialog"
    property string productName
    property string messageText
    property string yesText
    property string cancelText
    property QtObject reply
    dismissible: false
    onFinished: function(value) { if (reply) reply.take(value === undefined ? null : value) }

    VoDialog {
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        maxWidth: 520
        title: dialog.productName
        icon: "nav.orders"
        tone: "warning"
        message: dialog.messageText
        closeButton: false
        primaryLabel: dialog.yesText
        primaryKey: "rx-soft-confirm-yes"
        secondaryLabel: dialog.cancelText
        onPrimaryClicked: dialog.closeWith(true)
        onSecondaryClicked: dialog.closeWith(false)
    }
}
