import QtQuick
import QtQuick.Controls
import Velmora

// Petty cash: pay in or pay out with a reason, and the shift's movements
// with their totals. Stays open after each save until it is closed.
VoDialogPopup {
    id: dlg
    objectName: "pettyCash"
    property QtObject reply
    property var model
    readonly property var vm: model
    onFinished: (value) => { if (vm) vm.detach(); if (reply) reply.take(value) }
    VoDialog {
        id: card
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        icon: "store"
        tone: "neutral"
        title: Tr.t("pettyCash.title")
        primaryLabel: Tr.t("pettyCash.close")
        primaryKey: "pettyCash.close"
        primaryEnabled: !(dlg.vm && dlg.vm.saving)
        onPrimaryClicked: dlg.closeWith(undefined)
        onCloseClicked: dlg.closeWith(undefined)
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        Flickable {
            width: parent ? parent.width : 460
            height: Math.min(form.implicitHeight, (dlg.parent ? dlg.parent.height : 800) - 260)
            contentHeight: form.implicitHeight
            clip: true
            Column {
                id: form
                width: parent.width
                spacing: 12
                Row {
                    spacing: 8
                    Repeater {
                        model: [{value: "pay_in", key: "pettyCash.payIn"}, {value: "pay_out", key: "pettyCash.payOut"}]
                        Rectangle {
                            required property var modelData
                            objectName: "pettyCash.type." + modelData.value
                            readonly property bool chosen: dlg.vm && dlg.vm.type === modelData.value
                            width: (form.width - 8) / 2
                            height: 44
                            radius: 10
                            color: chosen ? Qt.rgba(VoDialogKit.tone("neutral").r, VoDialogKit.tone("neutral").g, VoDialogKit.tone("neutral").b, 0.12) : "transparent"
                            border.color: chosen ? VoDialogKit.tone("neutral") : VoDialogKit.colors.border
                            Text {
                                anchors.centerIn: parent
                                text: (modelData.value === "pay_in" ? "↙ " : "↗ ") + Tr.t(modelData.key)
                                color: VoDialogKit.colors.title
                                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                            }
                            MouseArea { anchors.fill: parent; enabled: !(dlg.vm && dlg.vm.saving); onClicked: dlg.vm.type = parent.modelData.value }
                        }
                    }
                }
                AppTextField {
                    objectName: "pettyCash.amount"
                    width: parent.width
                    label: Tr.t("pettyCash.amount") + (dlg.vm && dlg.vm.currencyLabel.length ? " (" + dlg.vm.currencyLabel + ")" : "")
                    text: dlg.vm ? dlg.vm.amount : ""
                    inputHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: new RegExp("[0-9\u0660-\u0669\u06F0-\u06F9.,\u066B\u066C ]*") }
                    fieldEnabled: !(dlg.vm && dlg.vm.saving)
                    onEdited: (t) => { if (dlg.vm) dlg.vm.amount = t }
                }
                AppTextField {
                    objectName: "pettyCash.reason"
                    width: parent.width
                    label: Tr.t("pettyCash.reason")
                    text: dlg.vm ? dlg.vm.reason : ""
                    maximumLength: 255
                    fieldEnabled: !(dlg.vm && dlg.vm.saving)
                    onEdited: (t) => { if (dlg.vm) dlg.vm.reason = t }
                    onSubmitted: if (dlg.vm) dlg.vm.save()
                }
                Text {
                    objectName: "pettyCash.error"
                    visible: text.length > 0
                    width: parent.width
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                    text: dlg.vm ? dlg.vm.error : ""
                    color: VoDialogKit.tone("danger")
                    font.family: "Cairo"; font.pixelSize: 13
                }
                PosPrimaryButton {
                    objectName: "pettyCash.save"
                    width: parent.width
                    icon: "check"
                    label: Tr.t("pettyCash.save")
                    busy: dlg.vm ? dlg.vm.saving : false
                    onClicked: if (dlg.vm) dlg.vm.save()
                }
                Text {
                    objectName: "pettyCash.expected"
                    visible: dlg.vm && dlg.vm.expectedCashText.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("pettyCash.expectedCash") + ": " + (dlg.vm ? dlg.vm.expectedCashText : "")
                    color: VoDialogKit.colors.title
                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                }
                Rectangle { width: parent.width; height: 1; color: VoDialogKit.colors.border }
                Text {
                    width: parent.width
                    text: Tr.t("pettyCash.movements")
                    color: VoDialogKit.colors.title
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                }
                AppLoadingIndicator { visible: dlg.vm && dlg.vm.loading; anchors.horizontalCenter: parent.horizontalCenter }
                Column {
                    visible: dlg.vm && !dlg.vm.loading && dlg.vm.loadError.length > 0
                    width: parent.width
                    spacing: 4
                    Text { text: dlg.vm ? dlg.vm.loadError : ""; color: VoDialogKit.tone("danger"); font.family: "Cairo"; font.pixelSize: 13 }
                    AppButton { objectName: "pettyCash.retry"; label: Tr.t("approval.retry"); variant: "text"; size: "sm"; onClicked: dlg.vm.refresh() }
                }
                Column {
                    visible: dlg.vm && !dlg.vm.loading && dlg.vm.loadError.length === 0
                    width: parent.width
                    spacing: 6
                    Flow {
                        objectName: "pettyCash.totals"
                        width: parent.width
                        spacing: 12
                        Text { text: Tr.t("pettyCash.payIn") + ": " + (dlg.vm ? dlg.vm.payInTotalText : ""); color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 13 }
                        Text { text: Tr.t("pettyCash.payOut") + ": " + (dlg.vm ? dlg.vm.payOutTotalText : ""); color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 13 }
                        Text {
                            visible: dlg.vm && dlg.vm.refundTotalText.length > 0
                            text: Tr.t("pettyCash.refund") + ": " + (dlg.vm ? dlg.vm.refundTotalText : "")
                            color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 13
                        }
                    }
                    Text {
                        visible: dlg.vm && dlg.vm.movements.count === 0
                        width: parent.width
                        text: Tr.t("pettyCash.empty")
                        color: VoDialogKit.colors.body
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    Repeater {
                        model: dlg.vm ? dlg.vm.movements : null
                        Row {
                            required property bool payIn
                            required property string title
                            required property string subtitle
                            required property string amountText
                            objectName: "pettyCash.movement"
                            width: form.width
                            spacing: 8
                            Text {
                                width: 20
                                text: payIn ? "↙" : "↗"
                                color: payIn ? "#047857" : VoDialogKit.tone("danger")
                                font.pixelSize: 16; font.bold: true
                            }
                            Column {
                                width: form.width - 28 - amount.width - 8
                                Text { width: parent.width; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft; text: title; color: VoDialogKit.colors.title; font.family: "Cairo"; font.pixelSize: 14 }
                                Text { width: parent.width; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft; text: subtitle; color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 12 }
                            }
                            Text {
                                id: amount
                                LayoutMirroring.enabled: false
                                text: amountText
                                color: VoDialogKit.colors.title
                                font.family: "Inter"; font.pixelSize: 14; font.bold: true
                            }
                        }
                    }
                }
            }
        }
    }
}
