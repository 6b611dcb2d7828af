import QtQuick
import QtQuick.Controls
import Velmora

// The coupon dialog: the attached customer's eligible coupons as chips, the
// code field and apply. A valid coupon goes on the cart and the dialog
// closes; a refusal is shown under the field.
VoDialogPopup {
    id: dlg
    property var cart
    signal notice(string text)

    CartCouponSheetModel {
        id: glue
        cart: dlg.cart
        net: NetStatus
        onApplied: dlg.notice(Tr.t("Coupon applied successfully"))
        onCloseRequested: dlg.closeWith(true)
    }
    readonly property var coupon: glue.coupon

    VoDialog {
        objectName: "cart-sheet-coupon"
        width: 560
        title: Tr.t("Add Discount")
        icon: "check_circle"
        closeButton: true
        primaryLabel: Tr.t("Apply Coupon")
        primaryKey: "cart-sheet-coupon-apply"
        busy: glue.checking
        onPrimaryClicked: glue.apply()
        onCloseClicked: dlg.closeWith(false)

        Column {
            width: parent.width
            spacing: 12
            LayoutMirroring.enabled: Tr.isRtl
            LayoutMirroring.childrenInherit: true
            Flow {
                objectName: "cart-sheet-coupon-chips"
                visible: glue.hasCustomer && chipRepeater.count > 0
                width: parent.width
                spacing: 8
                Repeater {
                    id: chipRepeater
                    model: dlg.coupon ? dlg.coupon.eligibleCoupons : null
                    delegate: VoChoiceChip {
                        required property int index
                        required property string code
                        required label
                        objectName: "cart-sheet-coupon-chip-" + code
                        icon: "check"
                        onTapped: glue.pick(index)
                    }
                }
            }
            TextField {
                objectName: "cart-sheet-coupon-field"
                topPadding: 12; bottomPadding: 12; leftPadding: 12; rightPadding: 12
                width: parent.width
                focus: true
                placeholderText: Tr.t("Enter Coupon")
                inputMethodHints: Qt.ImhEmailCharactersOnly
                font.family: "Inter"; font.pixelSize: 16
                text: dlg.coupon ? dlg.coupon.couponText : ""
                onTextChanged: if (dlg.coupon && text !== dlg.coupon.couponText) dlg.coupon.couponText = text
                onAccepted: glue.apply()
                background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.width: 0 }
            }
            Text {
                objectName: "cart-sheet-coupon-offline"
                visible: !glue.online
                text: Tr.t("net.needsNet")
                color: AppTokens.warning
                font.family: "Cairo"; font.pixelSize: 13
            }
            Text {
                objectName: "cart-sheet-coupon-error"
                visible: glue.error.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: glue.error
                color: AppTokens.danger
                font.family: "Cairo"; font.pixelSize: 13
            }
        }
    }
}
