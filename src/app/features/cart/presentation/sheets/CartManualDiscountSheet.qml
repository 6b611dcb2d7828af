import QtQuick
import QtQuick.Controls
import Velmora

// The manual cart discount: percent or amount, quick values, the preview,
// the reason, the cashier's limit and the manager approval above it.
VoSheet {
    id: sheet
    property var cart
    signal couponAsked()

    CartManualDiscountSheetModel {
        id: m
        cart: sheet.cart
        net: NetStatus
        onCloseRequested: sheet.closeWith(true)
    }

    Column {
        id: col
        width: sheet.width
        padding: 24; topPadding: 12
        spacing: 12
        readonly property real inner: width - 48
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Rectangle { width: 44; height: 5; radius: 3; color: VoDialogKit.colors.border; anchors.horizontalCenter: parent.horizontalCenter }
        Item {
            width: col.inner; height: 52
            Column {
                anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter
                Text { text: "% " + Tr.t("discountSheet.title"); color: VoDialogKit.colors.title; font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold }
                Text { text: Tr.t("discountSheet.subtitle"); color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 13 }
            }
            Item {
                objectName: "cart-sheet-discount-close"
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                width: 44; height: 44
                ToolTip.text: Tr.t("hwHub.close")
                KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "close"; color: VoDialogKit.colors.body }
                MouseArea { anchors.fill: parent; onClicked: sheet.closeWith(false) }
            }
        }
        Row {
            objectName: "discount-mode"
            spacing: 8
            Repeater {
                model: ["percent", "amount"]
                delegate: VoChoiceChip {
                    required property string modelData
                    objectName: "discount-mode-" + modelData
                    label: Tr.t("discountSheet." + modelData)
                    selected: m.mode === modelData
                    onTapped: m.mode = modelData
                }
            }
        }
        Column {
            width: col.inner
            spacing: 4
            Text {
                text: m.mode === "percent" ? Tr.t("discountSheet.percentLabel") : Tr.t("discountSheet.amountLabel")
                color: VoDialogKit.colors.title; font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold
            }
            TextField {
                id: valueField
                objectName: "discount-value"
                topPadding: 12; bottomPadding: 12; leftPadding: 12
                width: parent.width
                LayoutMirroring.enabled: false
                focus: true
                rightPadding: 36
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                // Arabic-Indic and Persian digits and the Arabic decimal separator are
                // read by the model as their Latin forms.
                validator: RegularExpressionValidator { regularExpression: m.typedPattern }
                font.family: "Inter"; font.pixelSize: 18
                text: m.value
                onTextChanged: if (text !== m.value) m.value = text
                Component.onCompleted: forceActiveFocus()
                Text { visible: m.mode === "percent"; anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; text: "%"; color: VoDialogKit.colors.body; font.pixelSize: 16 }
                background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.color: VoDialogKit.colors.border }
            }
        }
        Row {
            spacing: 8
            Repeater {
                model: m.mode === "percent" ? [5, 10, 15, 20] : [5, 10, 20, 50]
                delegate: VoChoiceChip {
                    required property int modelData
                    objectName: "cart-sheet-discount-quick-" + modelData
                    icon: "circle"
                    label: m.mode === "percent" ? modelData + "%" : String(modelData)
                    onTapped: m.value = String(modelData)
                }
            }
        }
        Rectangle {
            width: col.inner; height: preview.implicitHeight + 20; radius: 10
            color: VoDialogKit.colors.field
            Text {
                id: preview
                objectName: "cart-sheet-discount-preview"
                anchors.centerIn: parent; width: parent.width - 24
                horizontalAlignment: Text.AlignLeft; wrapMode: Text.Wrap
                text: m.previewText
                color: VoDialogKit.colors.title; font.family: "Cairo"; font.pixelSize: 15
            }
        }
        Text { text: Tr.t("discountSheet.reason"); color: VoDialogKit.colors.title; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold }
        Flow {
            width: col.inner
            spacing: 8
            Repeater {
                model: ["regular", "compensation", "damaged", "manager_offer", "other"]
                delegate: VoChoiceChip {
                    required property string modelData
                    objectName: "discount-reason-" + modelData
                    label: Tr.t("discountSheet.reasons." + modelData)
                    selected: m.reason.split(":")[0] === modelData
                    onTapped: m.reason = modelData
                }
            }
        }
        TextField {
            objectName: "cart-sheet-discount-other"
            topPadding: 12; bottomPadding: 12; leftPadding: 12; rightPadding: 12
            visible: m.reason === "other"
            width: col.inner
            maximumLength: 100
            placeholderText: Tr.t("discountSheet.otherReason")
            font.family: "Cairo"; font.pixelSize: 15
            text: m.otherReason
            onTextChanged: if (text !== m.otherReason) m.otherReason = text
            background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.color: VoDialogKit.colors.border }
        }
        CartPricingStatusLine { objectName: "cart-sheet-discount-status"; width: col.inner; status: m.status; text: m.statusText }
        Text {
            objectName: "cart-sheet-discount-error"
            visible: m.error.length > 0
            width: col.inner
            horizontalAlignment: Text.AlignLeft; wrapMode: Text.Wrap
            text: m.error
            color: AppTokens.danger; font.family: "Cairo"; font.pixelSize: 14
        }
        Row {
            width: col.inner
            spacing: 12
            AppButton {
                objectName: "discount-apply"
                width: (parent.width - 12) * 2 / 3; height: 52
                label: m.overLimit ? Tr.t("discountSheet.askManager") : Tr.t("discountSheet.apply")
                hasAction: !m.loading
                loading: m.busy
                onClicked: m.apply()
            }
            AppButton {
                objectName: "cart-sheet-discount-secondary"
                width: (parent.width - 12) / 3; height: 52
                variant: "outline"
                label: m.hasDiscount ? Tr.t("discountSheet.remove") : Tr.t("discountSheet.cancel")
                onClicked: m.removeOrCancel()
            }
        }
        AppButton {
            objectName: "discount-coupon-link"
            variant: "text"
            icon: "check"
            label: Tr.t("discountSheet.haveCoupon")
            hasAction: m.online
            onClicked: { sheet.closeWith(false); sheet.couponAsked() }
        }
        Text {
            objectName: "cart-sheet-discount-offline"
            visible: !m.online
            text: Tr.t("net.needsNet")
            color: AppTokens.warning
            font.family: "Cairo"; font.pixelSize: 12
        }
    }
}
