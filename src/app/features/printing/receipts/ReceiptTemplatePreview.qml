import QtQuick
import Velmora

// The sample receipt: the shown settings on a white card as wide as the
// paper (300 px for 80 mm, 220 px for 58 mm), in the screen's language.
Rectangle {
    id: card
    required property ReceiptLayoutModel layout
    objectName: "receipt-preview"
    width: layout.previewWidth
    height: lines.implicitHeight + 28
    color: "white"
    radius: 6
    border.color: "#dddddd"

    component Rule: Rectangle { width: parent ? parent.width : 0; height: 1; color: "#cccccc" }
    component Line: Text {
        width: parent ? parent.width : 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: "#111111"
        font.family: "Cairo"; font.pixelSize: 12
    }
    component Pair: Item {
        property string start
        property string end
        property bool strong: false
        width: parent ? parent.width : 0
        height: Math.max(a.implicitHeight, b.implicitHeight)
        Text { id: a; anchors.left: parent.left; text: parent.start; color: "#111111"; font.family: "Cairo"; font.pixelSize: 12; font.bold: parent.strong }
        Text { id: b; anchors.right: parent.right; text: parent.end; color: "#111111"; font.family: "Cairo"; font.pixelSize: 12; font.bold: parent.strong }
    }

    Column {
        id: lines
        x: 14; y: 14
        width: card.width - 28
        spacing: 6

        KitIcon {
            objectName: "receipt-preview-logo"
            visible: card.layout.previewLogo
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28; height: 28
            name: "store"
            color: "#111111"
        }
        Line {
            visible: text.length > 0
            text: card.layout.previewStoreName
            font.pixelSize: card.layout.previewStoreNameLarge ? 16 : 12
            font.bold: true
        }
        Line { objectName: "receipt-preview-vat"; visible: text.length > 0; text: card.layout.previewVatLine }
        Line { objectName: "receipt-preview-title"; text: card.layout.previewInvoiceTitle; font.bold: true }
        Rule {}
        Line { visible: text.length > 0; text: card.layout.previewCashierLine }
        Line { visible: card.layout.previewCustomer; text: card.layout.text("Customer: Ahmed · 01000000000") }
        Rule {}
        Pair { start: card.layout.text("Chicken shawarma"); end: "2 × 25.00" }
        Pair { start: card.layout.text("Large mango juice"); end: "1 × 50.00" }
        Rule {}
        Pair { visible: card.layout.previewBreakdown; start: card.layout.text("Subtotal"); end: "100.00" }
        Pair { visible: card.layout.previewBreakdown; start: card.layout.text("VAT 15%"); end: "15.00" }
        Pair { start: card.layout.text("Total"); end: "115.00"; strong: true }
        QrCodeItem {
            objectName: "receipt-preview-qr"
            visible: card.layout.previewQr.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            width: card.layout.qrSize; height: visible ? card.layout.qrSize : 0
            text: card.layout.previewQr
        }
        Line { objectName: "receipt-preview-qr-caption"; visible: text.length > 0; text: card.layout.previewQrCaption }
        Repeater {
            model: card.layout.previewLines
            delegate: Line { required text }
        }
        Line {
            visible: text.length > 0
            text: card.layout.previewBranding
            color: "#888888"
            font.pixelSize: 10
        }
    }
}
