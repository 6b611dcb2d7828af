import QtQuick
import QtQuick.Controls
import Velmora

// The cash page: quick amounts, the received amount, the change or what is
// still due, the numpad and the confirm. Every figure is the pay screen's.
Item {
    id: page
    objectName: "pay-page-cash"
    readonly property color ink: ColorManager.inkColor
    Component.onCompleted: if (PayScreen) PayScreen.refresh()

    // Wide: the numpad stands beside the amounts; narrow: below them.
    readonly property bool wide: width >= 600
    implicitHeight: wide ? Math.max(body.implicitHeight, pad.implicitHeight) : body.implicitHeight + 12 + pad.implicitHeight
    Column {
        id: body
        width: page.wide ? (parent.width - 16) * 0.55 : parent.width
        spacing: 12

        Text {
            width: parent.width
            text: Tr.t("sell.received")
            color: page.ink
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        Flow {
            width: parent.width
            spacing: 8
            PayChip {
                objectName: "cash-exact"
                label: Tr.t("sell.exact") + " ✓"
                tint: ColorManager.successOr("#047857")
                enabled: PayScreen && !PayScreen.placing && !PayScreen.zeroDue
                onClicked: PayScreen.payExactCash()
            }
            Repeater {
                model: PayScreen ? PayScreen.notes : null
                delegate: PayChip {
                    required label
                    required property string amount
                    objectName: "cash-note-" + label
                    enabled: PayScreen && !PayScreen.placing
                    onClicked: PayScreen.chooseNote(amount)
                }
            }
        }
        TextField {
            id: tendered
            objectName: "cash-tendered"
            width: parent.width
            height: 60
            LayoutMirroring.enabled: false
            horizontalAlignment: TextInput.AlignRight
            font.pixelSize: 28
            font.weight: Font.Bold
            color: page.ink
            cursorVisible: true
            readOnly: PayScreen && PayScreen.placing
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferNumbers
            placeholderText: PayScreen ? PayScreen.paidHint : ""
            text: PayScreen ? PayScreen.paidText : ""
            background: Rectangle {
                radius: 12
                color: ColorManager.fieldColor
                border.width: 2
                border.color: PayScreen && PayScreen.paidInvalid ? ColorManager.dangerOr("#DC2626") : ColorManager.fieldBorderColor
            }
            onTextEdited: PayScreen.typePaid(text)
            onAccepted: if (!PayScreen.placing) PayScreen.submitCash()
            Connections {
                target: PayScreen
                function onPaidTextChanged() {
                    if (tendered.text !== PayScreen.paidText) tendered.text = PayScreen.paidText
                }
            }
        }
        Rectangle {
            id: changeCard
            objectName: "cash-change-card"
            width: parent.width
            height: 64
            radius: 12
            readonly property bool due: PayScreen && PayScreen.insufficient
            readonly property color tone: due ? ColorManager.dangerOr("#DC2626") : ColorManager.successOr("#047857")
            color: Qt.rgba(tone.r, tone.g, tone.b, 0.08)
            Text {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 16
                text: changeCard.due ? Tr.t("sell.stillDue") : Tr.t("sell.change")
                color: page.ink
                font.pixelSize: 16
            }
            Text {
                objectName: "cash-change-amount"
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                anchors.rightMargin: 16
                text: "\u2066" + (PayScreen ? (changeCard.due ? PayScreen.remainingText : PayScreen.changeText) : "") + "\u2069"
                color: changeCard.tone
                font.pixelSize: 24
                font.weight: Font.Bold
            }
        }
        ConfirmPayButton {
            objectName: "cash-confirm"
            width: parent.width
            label: Tr.t("sell.confirmPrint")
            keyHint: "Enter"
            busy: PayScreen && PayScreen.placing
            action: PayScreen && PayScreen.canConfirmCash ? function() { PayScreen.submitCash() } : null
        }
    }
    Grid {
        id: pad
        x: page.wide ? body.width + 16 : 0
        y: page.wide ? 0 : body.implicitHeight + 12
        width: page.wide ? parent.width - body.width - 16 : parent.width
        columns: 3
        spacing: 8
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        Repeater {
            model: ["7", "8", "9", "4", "5", "6", "1", "2", "3", ".", "0", "<"]
            delegate: Button {
                required property string modelData
                objectName: "numpad-" + modelData
                width: (pad.width - pad.spacing * 2) / 3
                height: 64
                text: modelData === "<" ? "⌫" : modelData
                font.pixelSize: 24
                font.weight: Font.DemiBold
                enabled: PayScreen && !PayScreen.placing
                onClicked: PayScreen.numpad(modelData)
            }
        }
    }
}
