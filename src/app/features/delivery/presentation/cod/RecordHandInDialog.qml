import QtQuick
import QtQuick.Controls
import Velmora

// Record hand-in: the driver, what the driver owes, the retry notice after
// an attempt that was not confirmed, the amount and note, and the business
// day it counts for. Fields and buttons rest while the hand-in is sent.
VoDialogPopup {
    id: dlg
    property QtObject vm: null
    readonly property bool busy: !!vm && vm.submitting
    dismissible: !busy
    onFinished: if (vm && !vm.submitting) vm.cancel()

    Connections {
        target: dlg.vm
        function onFinished() { dlg.closeWith(true) }
    }

    VoDialog {
        id: card
        objectName: "handIn.dialog"
        width: Math.min(520, dlg.parent ? Math.max(dlg.parent.width * 0.4, Math.min(440, dlg.parent.width - 48)) : 520)
        icon: "payments"
        tone: "neutral"
        title: Tr.t("delivery.cod.recordHandIn")
        closeButton: !dlg.busy
        onCloseClicked: if (dlg.vm) dlg.vm.cancel()
        keyboardInset: 0
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        Flickable {
            width: parent ? parent.width : 440
            height: Math.min(form.implicitHeight, (dlg.parent ? dlg.parent.height : 720) - 220)
            contentHeight: form.implicitHeight
            clip: true
            Column {
                id: form
                width: parent.width
                spacing: 12
                Text {
                    objectName: "handIn.driver"
                    width: parent.width
                    text: dlg.vm ? dlg.vm.driverTitle : ""
                    horizontalAlignment: Text.AlignLeft
                    color: VoDialogKit.colors.title
                    font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                }
                Row {
                    spacing: 0
                    Text {
                        text: Tr.t("delivery.cod.outstanding") + ": "
                        color: VoDialogKit.colors.body
                        font.family: "Cairo"; font.pixelSize: 14
                    }
                    MinorMoneyText {
                        objectName: "handIn.outstanding"
                        amountMinor: dlg.vm ? dlg.vm.outstanding : 0
                        currency: dlg.vm ? dlg.vm.currency : "SAR"
                    }
                }
                Rectangle {
                    objectName: "handIn.retryNotice"
                    visible: !!dlg.vm && dlg.vm.retryNotice
                    width: parent.width
                    height: visible ? retryText.implicitHeight + 20 : 0
                    radius: 10
                    readonly property color a: ColorManager.blueMainColor
                    color: Qt.rgba(a.r, a.g, a.b, 0.10)
                    Text {
                        id: retryText
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("delivery.cod.pendingRetry")
                        color: VoDialogKit.colors.title
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                }
                AppTextField {
                    objectName: "handIn.amount"
                    width: parent.width
                    label: Tr.t("delivery.cod.amount") + (dlg.vm && dlg.vm.currencyLabel.length ? " (" + dlg.vm.currencyLabel + ")" : "")
                    text: dlg.vm ? dlg.vm.amount : ""
                    LayoutMirroring.enabled: false
                    inputHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: new RegExp("[0-9\u0660-\u0669\u06F0-\u06F9.,\u066B\u066C ]*") }
                    fieldEnabled: !dlg.busy
                    onEdited: (t) => { if (dlg.vm) dlg.vm.amount = t }
                    onSubmitted: if (dlg.vm) dlg.vm.confirm()
                }
                AppTextField {
                    objectName: "handIn.note"
                    width: parent.width
                    label: Tr.t("delivery.cod.note")
                    text: dlg.vm ? dlg.vm.note : ""
                    maximumLength: 500
                    fieldEnabled: !dlg.busy
                    onEdited: (t) => { if (dlg.vm) dlg.vm.note = t }
                }
                Text {
                    objectName: "handIn.businessDate"
                    visible: !!dlg.vm && dlg.vm.businessDate.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("delivery.cod.businessDate") + ": \u2066" + (dlg.vm ? dlg.vm.businessDate : "") + "\u2069"
                    color: VoDialogKit.colors.body
                    font.family: "Cairo"; font.pixelSize: 13
                }
                Text {
                    objectName: "handIn.error"
                    visible: text.length > 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: dlg.vm ? dlg.vm.error : ""
                    color: "#FF6666"
                    font.family: "Cairo"; font.pixelSize: 13
                }
                Row {
                    spacing: 8
                    width: parent.width
                    layoutDirection: I18n.isRtl ? Qt.RightToLeft : Qt.LeftToRight
                    PosSecondaryButton {
                        objectName: "handIn.cancel"
                        width: (parent.width - 8) / 2
                        label: Tr.t("delivery.cancel")
                        hasAction: !dlg.busy
                        onClicked: if (dlg.vm && !dlg.busy) dlg.vm.cancel()
                    }
                    PosPrimaryButton {
                        objectName: "handIn.confirm"
                        width: (parent.width - 8) / 2
                        height: 48
                        icon: "payments"
                        label: Tr.t("delivery.cod.confirm")
                        busy: dlg.busy
                        hasAction: !dlg.busy
                        onClicked: if (dlg.vm && !dlg.busy) dlg.vm.confirm()
                    }
                }
            }
        }
    }
}
