import QtQuick
import QtQuick.Controls
import Velmora

// The price of one cart line: the new unit price with its cut against the
// catalog price, the reason, the cashier's limit and the manager approval
// above it, and the restore of the catalog price.
VoSheet {
    id: sheet
    property var cart
    property int index: -1

    CartLinePriceSheetModel {
        id: m
        cart: sheet.cart
        index: sheet.index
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
                Text { objectName: "cart-sheet-price-title"; text: m.title; color: VoDialogKit.colors.title; font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold }
                Text { objectName: "cart-sheet-price-catalog"; text: m.catalogText; color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 13 }
            }
            Item {
                objectName: "cart-sheet-price-close"
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                width: 44; height: 44
                ToolTip.text: Tr.t("hwHub.close")
                KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "close"; color: VoDialogKit.colors.body }
                MouseArea { anchors.fill: parent; onClicked: sheet.closeWith(false) }
            }
        }
        Column {
            width: col.inner
            spacing: 4
            Text { text: Tr.t("priceSheet.newPrice"); color: VoDialogKit.colors.title; font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold }
            TextField {
                objectName: "price-new"
                topPadding: 12; bottomPadding: 12; leftPadding: 12; rightPadding: 12
                width: parent.width
                LayoutMirroring.enabled: false
                focus: true
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                // Arabic-Indic and Persian digits and the Arabic decimal separator are
                // read by the model as their Latin forms.
                validator: RegularExpressionValidator { regularExpression: m.typedPattern }
                font.family: "Inter"; font.pixelSize: 18
                text: m.price
                onTextChanged: if (text !== m.price) m.price = text
                Component.onCompleted: forceActiveFocus()
                background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.color: VoDialogKit.colors.border }
            }
            Text {
                objectName: "cart-sheet-price-cut"
                visible: m.cutText.length > 0
                text: m.cutText
                color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 13
            }
        }
        Text { text: Tr.t("priceSheet.reason"); color: VoDialogKit.colors.title; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold }
        Flow {
            width: col.inner
            spacing: 8
            Repeater {
                model: ["damaged", "wrong_shelf_price", "price_match", "manager_offer", "other"]
                delegate: VoChoiceChip {
                    required property string modelData
                    objectName: "price-reason-" + modelData
                    label: Tr.t("priceSheet.reasons." + modelData)
                    selected: m.reason === modelData
                    onTapped: m.reason = modelData
                }
            }
        }
        TextField {
            objectName: "cart-sheet-price-other"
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
        CartPricingStatusLine { objectName: "cart-sheet-price-status"; width: col.inner; status: m.status; text: m.statusText }
        Text {
            objectName: "cart-sheet-price-error"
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
                objectName: "price-save"
                width: (parent.width - 12) * 2 / 3; height: 52
                label: m.overLimit ? Tr.t("discountSheet.askManager") : Tr.t("priceSheet.save")
                hasAction: !m.loading
                loading: m.busy
                onClicked: m.save()
            }
            AppButton {
                objectName: "cart-sheet-price-secondary"
                width: (parent.width - 12) / 3; height: 52
                variant: "outline"
                label: m.hasOverride ? Tr.t("priceSheet.restore") : Tr.t("discountSheet.cancel")
                onClicked: m.restoreOrCancel()
            }
        }
    }
}
