import QtQuick
import QtQuick.Controls
import Velmora

// The card page: without a terminal the slip details of a card charged on a
// stand-alone machine, the payment note and the confirm; with one the
// confirm charges it on the terminal, under the attention panel of the
// charges that need the cashier first.
Column {
    id: page
    objectName: "pay-page-card"
    spacing: 12
    readonly property color ink: ColorManager.inkColor

    TerminalAttentionPanel { width: parent.width }

    Rectangle {
        width: parent.width
        height: hint.implicitHeight + 24
        radius: 12
        color: Qt.rgba(ColorManager.infoInk.r, ColorManager.infoInk.g, ColorManager.infoInk.b, 0.08)
        Text {
            id: hint
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 12
            text: Tr.t("sell.cardHint")
            color: page.ink
            font.pixelSize: 15
            wrapMode: Text.WordWrap
        }
    }
    Grid {
        id: fields
        visible: PayScreen && PayScreen.cardManual
        width: parent.width
        columns: 2
        columnSpacing: 10
        rowSpacing: 10
        Repeater {
            model: [
                { key: "last4", label: "pay.cardLast4", max: 4, digits: true },
                { key: "rrn", label: "pay.cardRrn", max: 12, digits: true },
                { key: "terminalId", label: "pay.cardTerminal", max: 16, digits: false },
                { key: "authCode", label: "pay.cardAuth", max: 12, digits: false }
            ]
            delegate: Column {
                required property var modelData
                width: (fields.width - fields.columnSpacing) / 2
                spacing: 4
                Text { width: parent.width; text: Tr.t(modelData.label); color: page.ink; font.pixelSize: 14 }
                TextField {
                    objectName: "card-" + modelData.key
                    width: parent.width
                    // Arabic-Indic digits count before the cut: the model keeps what
                    // its formatter makes of the text and the field shows that.
                    maximumLength: modelData.max * 2
                    inputMethodHints: modelData.digits ? Qt.ImhPreferNumbers | Qt.ImhNoPredictiveText : Qt.ImhNoPredictiveText
                    text: PayScreen ? PayScreen[modelData.key] : ""
                    onTextEdited: {
                        PayScreen.setCardField(modelData.key, text)
                        if (text !== PayScreen[modelData.key])
                            text = Qt.binding(function() { return PayScreen ? PayScreen[modelData.key] : "" })
                    }
                }
            }
        }
    }
    Text {
        objectName: "card-error"
        visible: text.length > 0
        width: parent.width
        text: PayScreen ? PayScreen.cardError : ""
        color: ColorManager.dangerOr("#DC2626")
        font.pixelSize: 14
        wrapMode: Text.WordWrap
    }
    Text { width: parent.width; text: Tr.t("Payment Note"); color: page.ink; font.pixelSize: 14; font.weight: Font.DemiBold }
    TextField {
        objectName: "card-note"
        width: parent.width
        placeholderText: Tr.t("Note")
        text: PayScreen ? PayScreen.paymentNote : ""
        onTextEdited: PayScreen.setPaymentNoteText(text)
    }
    ConfirmPayButton {
        objectName: "card-confirm"
        width: parent.width
        label: PayScreen ? PayScreen.cardConfirmLabel : ""
        busy: PayScreen && PayScreen.placing
        action: PayScreen && PayScreen.canConfirmCard ? function() { PayScreen.confirmCard() } : null
    }
}
