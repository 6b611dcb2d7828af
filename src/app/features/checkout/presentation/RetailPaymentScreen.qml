import QtQuick
import QtQuick.Controls
import Velmora

// The retail quick-sale screen, which the pay screen shows alone in a
// retail store: the total, the company buyer (phase-2 e-invoices), the
// method tabs, the chosen tab's body and Charge.
Item {
    id: screen
    objectName: "retail-pay-screen"
    readonly property color ink: ColorManager.inkColor
    readonly property color muted: ColorManager.mutedOr("#64748B")
    readonly property color line: Qt.rgba(ink.r, ink.g, ink.b, 0.18)
    readonly property color primary: ColorManager.payFill

    RetailPaymentModel {
        id: vm
        screen: PayScreen
    }

    Flickable {
        anchors.fill: parent
        contentHeight: card.height + 32
        clip: true
        Rectangle {
            id: card
            width: Math.min(681, screen.width - 32)
            height: body.implicitHeight + 48
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            radius: 20
            color: "transparent"
            border.color: screen.line
            Column {
                id: body
                x: 24
                y: 24
                width: card.width - 48
                spacing: 16

                Text {
                    objectName: "retail-total"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "\u2066" + vm.totalText + "\u2069"
                    color: screen.ink
                    font.pixelSize: 44
                    font.weight: Font.Bold
                }
                PayHeaderButton {
                    objectName: "retail-zatca-buyer"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: PayScreen && PayScreen.buyer.offered
                    label: PayScreen ? (PayScreen.buyer.hasBuyer ? "✓ " : "🧾 ") + PayScreen.buyer.buttonLabel : ""
                    onClicked: PayScreen.buyer.show()
                }

                // ---- The method toggle ----
                Row {
                    id: toggle
                    width: parent.width
                    spacing: 8
                    readonly property var tabs: vm.instapayAvailable ? ["cash", "card", "qr", "instapay"] : ["cash", "card", "qr"]
                    readonly property real segment: (width - spacing * (tabs.length - 1)) / tabs.length
                    Repeater {
                        model: toggle.tabs
                        delegate: Rectangle {
                            id: seg
                            required property string modelData
                            readonly property bool selected: vm.tab === modelData
                            readonly property bool blocked: modelData === "qr" && !vm.online
                            objectName: "retail-method-" + modelData
                            width: toggle.segment
                            height: 56
                            radius: 12
                            opacity: blocked ? 0.45 : 1
                            color: selected ? screen.primary : "transparent"
                            border.color: selected ? screen.primary : screen.line
                            Text {
                                anchors.centerIn: parent
                                width: parent.width - 12
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideRight
                                text: seg.blocked ? Tr.t("pay.needsNet")
                                     : seg.modelData === "cash" ? Tr.t("Cash")
                                     : seg.modelData === "card" ? Tr.t("Credit Card")
                                     : seg.modelData === "qr" ? Tr.t("QR / Mobile pay")
                                     : vm.instapayLabel
                                color: seg.selected ? "white" : screen.ink
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                            MouseArea { anchors.fill: parent; enabled: !seg.blocked; onClicked: vm.selectTab(seg.modelData) }
                        }
                    }
                }

                // ---- Cash ----
                Column {
                    width: parent.width
                    spacing: 10
                    visible: vm.tab === "cash"
                    TextField {
                        objectName: "retail-cash-amount"
                        width: parent.width
                        font.pixelSize: 22
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        LayoutMirroring.enabled: false
                        text: vm.paidText
                        onTextEdited: vm.typePaid(text)
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: vm.quickAmounts
                            delegate: Button {
                                required property string label
                                required property string amount
                                objectName: "retail-quick-" + amount
                                text: "\u2066" + label + "\u2069"
                                flat: true
                                onClicked: vm.quickAmount(amount)
                            }
                        }
                        Button {
                            objectName: "retail-exact"
                            text: Tr.t("Exact Amount")
                            flat: true
                            onClicked: vm.exactAmount()
                        }
                    }
                    Text {
                        objectName: "retail-change"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("Change") + ": " + "\u2068" + vm.changeText + "\u2069"
                        color: ColorManager.successOr("#047857")
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "retail-remaining"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        visible: vm.remainingShown
                        text: Tr.t("retail.remaining") + ": " + "\u2068" + vm.remainingText + "\u2069"
                        color: ColorManager.dangerOr("#DC2626")
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                }

                // ---- Card ----
                Text {
                    objectName: "retail-card-total"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    visible: vm.tab === "card"
                    text: Tr.t("retail.total") + ": " + "\u2068" + vm.totalText + "\u2069"
                    color: screen.ink
                    font.pixelSize: 18
                }
                // Without a terminal: the slip of a card charged on a stand-alone
                // machine, as on the card page; and why Charge placed nothing.
                Grid {
                    id: retailSlip
                    visible: vm.tab === "card" && PayScreen && PayScreen.cardManual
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
                            width: (retailSlip.width - retailSlip.columnSpacing) / 2
                            spacing: 4
                            Text { text: Tr.t(modelData.label); color: screen.ink; font.pixelSize: 14 }
                            TextField {
                                objectName: "retail-card-" + modelData.key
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
                    objectName: "retail-card-error"
                    visible: vm.tab === "card" && text.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: PayScreen ? PayScreen.cardError : ""
                    color: ColorManager.dangerOr("#DC2626")
                    font.pixelSize: 14
                    wrapMode: Text.WordWrap
                }

                // ---- The customer panel ----
                Column {
                    width: parent.width
                    spacing: 10
                    visible: vm.tab === "qr"
                    Button {
                        objectName: "retail-scan-qr"
                        enabled: !vm.qrBusy
                        text: vm.qrBusy ? "…" : Tr.t("Scan customer's QR")
                        onClicked: vm.scanCustomerQr()
                    }
                    TextField {
                        objectName: "retail-customer-search"
                        width: parent.width
                        placeholderText: Tr.t("Search by customer name")
                        font.pixelSize: 15
                        onTextChanged: vm.search(text)
                    }
                    Repeater {
                        model: vm.listShown ? vm.customers : null
                        delegate: Rectangle {
                            id: crow
                            required property int index
                            required property string name
                            required property string phone
                            objectName: "retail-customer-" + index
                            width: parent.width
                            height: 48
                            radius: 8
                            color: "transparent"
                            border.color: screen.line
                            Text { x: 12; anchors.verticalCenter: parent.verticalCenter; text: crow.name; color: screen.ink; font.pixelSize: 15 }
                            Text { anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; text: crow.phone; color: screen.muted; font.pixelSize: 14 }
                            MouseArea { anchors.fill: parent; onClicked: vm.pick(crow.index) }
                        }
                    }
                    Rectangle {
                        width: parent.width
                        visible: vm.cartHasCustomer
                        height: customerBlock.implicitHeight + 24
                        radius: 12
                        color: "transparent"
                        border.color: screen.line
                        Column {
                            id: customerBlock
                            x: 12; y: 12
                            width: parent.width - 24
                            spacing: 6
                            Text { objectName: "retail-customer-name"; width: parent.width; horizontalAlignment: Text.AlignLeft; text: vm.customerName; color: screen.ink; font.pixelSize: 16; font.weight: Font.Bold }
                            Text { objectName: "retail-customer-points"; width: parent.width; horizontalAlignment: Text.AlignLeft; visible: vm.customerPicked; text: vm.pointsText; color: screen.muted; font.pixelSize: 14 }
                            Switch {
                                objectName: "retail-redeem"
                                text: Tr.t("Redeem points")
                                enabled: vm.customerPicked
                                checked: vm.redeemPoints
                                onToggled: vm.setRedeemPoints(checked)
                            }
                            Switch {
                                objectName: "retail-pay-later"
                                text: Tr.t("Pay later (deferred)")
                                checked: vm.payLater
                                onToggled: vm.setPayLater(checked)
                            }
                        }
                    }
                    Text {
                        visible: !vm.cartHasCustomer
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: Tr.t("Select a customer to redeem points or pay later.")
                        color: screen.muted
                        font.pixelSize: 14
                    }
                }

                // ---- InstaPay ----
                PayInstapayPage {
                    width: parent.width
                    visible: vm.tab === "instapay"
                    chargeAction: function() { vm.charge() }
                }

                ConfirmPayButton {
                    objectName: "retail-charge"
                    width: parent.width
                    visible: vm.tab !== "instapay"
                    label: vm.chargeLabel
                    busy: PayScreen && PayScreen.placing
                    action: vm.canCharge ? function() { vm.charge() } : null
                }
            }
        }
    }

    CustomerQrScannerSheet { scanner: vm.scanner }
}
