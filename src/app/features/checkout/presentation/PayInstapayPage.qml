import QtQuick
import QtQuick.Controls
import Velmora

// The InstaPay page: the store's QR link, payment address and mobile number
// with copy buttons, the amount, the customer's transfer reference and the
// cashier's confirmation that the transfer arrived.
Column {
    id: page
    objectName: "pay-page-instapay"
    spacing: 12
    readonly property var repo: PayScreen ? PayScreen.instapay : null
    // The retail screen charges through its own action.
    property var chargeAction: null
    readonly property color ink: ColorManager.inkColor
    function t(key) { Tr.revision; return PayScreen ? PayScreen.instapayText(key) : "" }
    Component.onCompleted: if (PayScreen) { PayScreen.typeReference(""); repo.refresh() }
    Component.onDestruction: if (PayScreen) PayScreen.typeReference("")

    Rectangle {
        objectName: "instapay-missing"
        visible: !page.repo || !page.repo.available
        width: parent.width
        height: missing.implicitHeight + 32
        radius: 12
        color: Qt.rgba(ColorManager.infoInk.r, ColorManager.infoInk.g, ColorManager.infoInk.b, 0.08)
        Text {
            id: missing
            anchors.centerIn: parent
            width: parent.width - 32
            text: page.t("missing")
            color: page.ink
            font.pixelSize: 15
            wrapMode: Text.WordWrap
        }
    }
    Flow {
        id: details
        visible: page.repo && page.repo.available
        width: parent.width
        spacing: 16
        readonly property bool side: page.repo && page.repo.hasQr && width >= 620
        Item {
            visible: page.repo && page.repo.hasQr
            width: details.side ? 260 : details.width
            height: 260
            Rectangle {
                anchors.centerIn: parent
                width: 260; height: 260
                color: "white"
                radius: 8
                QrCodeItem {
                    objectName: "instapay-qr"
                    anchors.fill: parent
                    anchors.margins: 8
                    text: page.repo ? page.repo.link : ""
                    darkColor: "#0B2265"
                }
            }
        }
        Column {
            width: details.side ? details.width - 276 : details.width
            spacing: 10
            Text {
                width: parent.width
                text: page.repo && page.repo.hasQr ? page.t("scan") : page.t("noQr")
                color: page.ink
                font.pixelSize: 15
                wrapMode: Text.WordWrap
            }
            Text { text: page.t("amount"); color: page.ink; font.pixelSize: 14 }
            Text {
                objectName: "instapay-amount"
                width: parent.width
                LayoutMirroring.enabled: false
                horizontalAlignment: Tr.isRtl ? Text.AlignRight : Text.AlignLeft
                text: "\u2066" + (PayScreen ? PayScreen.instapayAmountText : "") + "\u2069"
                color: page.ink
                font.pixelSize: 48
                font.weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 18
            }
            PayCopyLine {
                objectName: "instapay-ipa"
                visible: page.repo && page.repo.ipa.length > 0
                width: parent.width
                label: page.t("ipa")
                value: page.repo ? page.repo.ipa : ""
                tooltip: page.t("copied")
            }
            PayCopyLine {
                objectName: "instapay-mobile"
                visible: page.repo && page.repo.mobile.length > 0
                width: parent.width
                label: page.t("mobile")
                value: page.repo ? page.repo.mobile : ""
                tooltip: page.t("copied")
            }
            Text { text: page.t("refLabel"); color: page.ink; font.pixelSize: 14 }
            TextField {
                id: reference
                objectName: "instapay-reference"
                width: parent.width
                placeholderText: page.t("refHint")
                maximumLength: 40
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextEdited: {
                    const shown = PayScreen.typeReference(text)
                    if (shown !== text) { text = shown; cursorPosition = text.length }
                }
                Connections {
                    target: page.repo
                    function onReferenceChanged() {
                        if (page.repo.reference.length === 0 && reference.text.trim().length > 0) reference.text = ""
                    }
                }
            }
            ConfirmPayButton {
                objectName: "instapay-paid"
                width: parent.width
                label: page.t("paid")
                busy: PayScreen && PayScreen.placing
                action: PayScreen && PayScreen.canConfirmInstapay
                        ? function() { if (page.chargeAction) page.chargeAction(); else PayScreen.confirmInstapay() } : null
            }
            Text {
                width: parent.width
                text: page.t("paidHint")
                color: ColorManager.mutedOr("#64748B")
                font.pixelSize: 13
                wrapMode: Text.WordWrap
            }
        }
    }
}
