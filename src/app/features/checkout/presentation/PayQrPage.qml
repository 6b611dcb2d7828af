import QtQuick
import QtQuick.Controls
import Velmora

// The QR page: the sale is placed with its payment pending and the wait
// dialog shows the customer the code to pay it with on their phone.
Column {
    id: page
    objectName: "pay-page-qr"
    spacing: 12
    readonly property color ink: ColorManager.inkColor

    Text {
        text: Tr.t("QR / Mobile pay")
        color: page.ink
        font.pixelSize: 22
        font.weight: Font.Bold
    }
    Text {
        width: parent.width
        text: Tr.t("Waiting for customer payment…")
        color: ColorManager.mutedOr("#64748B")
        font.pixelSize: 15
        wrapMode: Text.WordWrap
    }
    Text { width: parent.width; text: Tr.t("Payment Note"); color: page.ink; font.pixelSize: 14; font.weight: Font.DemiBold }
    TextField {
        objectName: "qr-note"
        width: parent.width
        placeholderText: Tr.t("Note")
        text: PayScreen ? PayScreen.paymentNote : ""
        onTextEdited: PayScreen.setPaymentNoteText(text)
    }
    ConfirmPayButton {
        objectName: "qr-show-code"
        width: parent.width
        label: PayScreen ? PayScreen.qrShowCodeLabel : ""
        busy: PayScreen && PayScreen.placing
        action: PayScreen && PayScreen.canConfirmQr ? function() { PayScreen.confirmQr() } : null
    }
}
