import QtQuick
import QtQuick.Controls
import Velmora

// The order options: the pager number, pay now or later and, where the
// kitchen send is shown, the order status. Each choice goes into the draft
// at once; Save keeps them for the rest of this cart.
Popup {
    id: dialog
    objectName: "pay-options-dialog"
    parent: Overlay.overlay
    modal: true
    width: parent ? parent.width / 2 : 400
    height: Math.min(content.implicitHeight + 48, parent ? parent.height * 0.9 : 600)
    anchors.centerIn: parent
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: if (PayScreen && PayScreen.optionsOpen) PayScreen.closeOptions()
    Connections {
        target: PayScreen
        function onOptionsOpenChanged() {
            if (PayScreen.optionsOpen) dialog.open()
            else dialog.close()
        }
    }
    readonly property color ink: ColorManager.inkColor
    background: Rectangle { radius: 16; color: ColorManager.surfaceColor }

    Flickable {
        anchors.fill: parent
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        contentHeight: content.implicitHeight
        clip: true
        Column {
            id: content
            width: parent.width
            spacing: 12
            MandatoryFieldLabel { mandatory: true; label: Tr.t("Badger"); color: dialog.ink; font.pixelSize: 15 }
            TextField {
                objectName: "options-badger"
                width: parent.width
                placeholderText: Tr.t("Badger")
                text: PayScreen ? PayScreen.pagerText : ""
                onTextEdited: PayScreen.setPager(text)
            }
            MandatoryFieldLabel { mandatory: true; label: Tr.t("Payment Status"); color: dialog.ink; font.pixelSize: 15 }
            Row {
                spacing: 8
                PayChoiceButton {
                    objectName: "options-pay-now"
                    label: Tr.t("Pay now")
                    selected: PayScreen && PayScreen.payNow
                    onClicked: PayScreen.choosePayNow(true)
                }
                PayChoiceButton {
                    objectName: "options-pay-later"
                    label: Tr.t("Pay later (deferred)")
                    selected: PayScreen && !PayScreen.payNow
                    onClicked: PayScreen.choosePayNow(false)
                }
            }
            Column {
                visible: PayScreen && PayScreen.kitchenStatusShown
                width: parent.width
                spacing: 8
                MandatoryFieldLabel { mandatory: true; label: Tr.t("Order Status"); color: dialog.ink; font.pixelSize: 15 }
                Text {
                    visible: PayScreen && PayScreen.deliveryOrder
                    width: parent.width
                    text: Tr.t("Delivery orders always go out via the driver flow.")
                    color: ColorManager.mutedOr("#64748B")
                    wrapMode: Text.WordWrap
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    PayChoiceButton {
                        objectName: "options-kitchen-send"
                        label: Tr.t("Send to kitchen")
                        selected: PayScreen && PayScreen.kitchenChoice === 0
                        onClicked: PayScreen.chooseKitchen(0)
                    }
                    PayChoiceButton {
                        objectName: "options-hold"
                        label: Tr.t("holdApproval.choice")
                        selected: PayScreen && PayScreen.kitchenChoice === 1
                        onClicked: PayScreen.chooseKitchen(1)
                    }
                    PayChoiceButton {
                        objectName: "options-completed"
                        visible: PayScreen && !PayScreen.deliveryOrder
                        label: Tr.t("Completed")
                        selected: PayScreen && PayScreen.kitchenChoice === 2
                        onClicked: PayScreen.chooseKitchen(2)
                    }
                }
                Text {
                    visible: PayScreen && PayScreen.kitchenChoice === 1
                    width: parent.width
                    text: Tr.t("holdApproval.hint")
                    color: ColorManager.mutedOr("#64748B")
                    wrapMode: Text.WordWrap
                }
            }
            Button {
                objectName: "options-save"
                width: parent.width
                height: 52
                text: Tr.t("Save")
                onClicked: PayScreen.saveOptions()
            }
        }
    }
}
