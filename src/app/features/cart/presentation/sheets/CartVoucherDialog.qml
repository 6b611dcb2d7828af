import QtQuick
import QtQuick.Controls
import Velmora

// The reward voucher dialog: the code (typed or scanned), checked once at a
// time; a refusal stays under the field, success closes with a notice.
VoDialogPopup {
    id: dlg
    property var cart
    signal notice(string text)

    CartVoucherSheetModel { id: glue; cart: dlg.cart; net: NetStatus }
    readonly property var voucher: glue.dialog
    Connections {
        target: dlg.voucher
        function onApplied() {
            dlg.notice(Tr.t("offers.voucherApplied"))
            dlg.closeWith(true)
        }
    }

    VoDialog {
        objectName: "cart-sheet-voucher"
        width: 520
        title: Tr.t("offers.voucherTitle")
        icon: "check_circle"
        closeButton: true
        primaryLabel: Tr.t("offers.apply")
        primaryKey: "voucher-apply"
        busy: dlg.voucher ? dlg.voucher.busy : false
        secondaryLabel: Tr.t("Cancel")
        onPrimaryClicked: dlg.voucher.submit(field.text)
        onSecondaryClicked: dlg.closeWith(false)
        onCloseClicked: dlg.closeWith(false)

        Column {
            width: Math.min(360, parent.width)
            spacing: 8
            LayoutMirroring.enabled: Tr.isRtl
            LayoutMirroring.childrenInherit: true
            TextField {
                id: field
                objectName: "voucher-field"
                topPadding: 12; bottomPadding: 12; leftPadding: 12; rightPadding: 12
                width: parent.width
                enabled: dlg.voucher && !dlg.voucher.busy
                focus: true
                placeholderText: Tr.t("offers.voucherHint")
                inputMethodHints: Qt.ImhPreferUppercase
                font.family: "Inter"; font.pixelSize: 16
                onAccepted: dlg.voucher.submit(text)
                Component.onCompleted: forceActiveFocus()
                background: Rectangle {
                    radius: 10; color: VoDialogKit.colors.field
                    border.color: dlg.voucher && dlg.voucher.error.length > 0 ? AppTokens.danger : VoDialogKit.colors.border
                }
            }
            Text {
                objectName: "voucher-error"
                visible: dlg.voucher && dlg.voucher.error.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
                text: dlg.voucher ? dlg.voucher.error : ""
                color: AppTokens.danger
                font.family: "Cairo"; font.pixelSize: 13
            }
            Row {
                visible: dlg.voucher && dlg.voucher.busy
                spacing: 8
                BusyIndicator { width: 18; height: 18; running: parent.visible }
                Text { text: Tr.t("offers.checking"); color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 13 }
            }
        }
    }
}
