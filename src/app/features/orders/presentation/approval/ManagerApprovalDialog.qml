import QtQuick
import QtQuick.Controls
import Velmora

// The manager approval dialog over a ManagerApprovalCubit (`approval`): the
// approvers who hold the permission, the reason and note when asked, the
// restock choice when asked, the PIN keypad and the verifier's refusal. A
// tap outside does not close it; it closes when the holder finishes.
VoDialogPopup {
    id: dlg
    property var approval
    dismissible: false

    Connections {
        target: dlg.approval
        function onFinished(approved) { dlg.closeWith(approved) }
    }

    VoDialog {
        id: card
        objectName: "approval.dialog"
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        title: dlg.approval ? dlg.approval.title : ""
        icon: "lock"
        tone: "warning"
        closeButton: false
        primaryLabel: dlg.approval && dlg.approval.hasApprovers ? Tr.t("approval.approve") : ""
        primaryKey: "approval.approve"
        busy: dlg.approval ? dlg.approval.submitting : false
        secondaryLabel: Tr.t("approval.back")
        onPrimaryClicked: if (dlg.approval.canSubmit) dlg.approval.submitFromView()
        onSecondaryClicked: dlg.approval.cancel()

        Column {
            width: Math.max(320, Math.min(460, parent.width))
            spacing: 12
            focus: true
            Keys.onPressed: (event) => {
                if (!dlg.approval || dlg.approval.submitting || dlg.approval.loading || dlg.approval.loadError.length > 0) return
                if (event.key === Qt.Key_Backspace) { dlg.approval.keypad("<"); event.accepted = true }
                else if (event.key === Qt.Key_Delete) { dlg.approval.keypad("C"); event.accepted = true }
                else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    if (dlg.approval.canSubmit) dlg.approval.submitFromView()
                    event.accepted = true
                } else if (dlg.approval.typed(event.text)) event.accepted = true
            }

            // Loading, load error, or nobody to approve.
            Row {
                visible: dlg.approval && dlg.approval.loading
                spacing: 10
                topPadding: 24; bottomPadding: 24
                BusyIndicator { width: 22; height: 22; running: parent.visible }
                Text { text: Tr.t("approval.loading"); color: card.c.body; font.family: "Cairo"; font.pixelSize: 15 }
            }
            Column {
                visible: dlg.approval && !dlg.approval.loading && dlg.approval.loadError.length > 0
                width: parent.width
                spacing: 10
                Text {
                    width: parent.width; wrapMode: Text.Wrap
                    text: dlg.approval ? dlg.approval.loadError : ""
                    color: card.c.dark ? "#FCA5A5" : "#B91C1C"
                    font.family: "Cairo"; font.pixelSize: 14
                }
                VoChoiceChip {
                    objectName: "approval.retry"
                    label: Tr.t("approval.retry"); icon: "circle"
                    onTapped: dlg.approval.reload()
                }
            }
            Text {
                visible: dlg.approval && !dlg.approval.loading && dlg.approval.loadError.length === 0 && !dlg.approval.hasApprovers
                width: parent.width; wrapMode: Text.Wrap
                text: Tr.t("approval.empty")
                color: card.c.body
                font.family: "Cairo"; font.pixelSize: 14
            }

            Column {
                visible: dlg.approval && dlg.approval.hasApprovers
                width: parent.width
                spacing: 12
                Text {
                    width: parent.width; wrapMode: Text.Wrap
                    text: dlg.approval ? dlg.approval.message : ""
                    color: card.c.body
                    font.family: "Cairo"; font.pixelSize: 14
                }
                Text {
                    text: Tr.t("approval.approver")
                    color: card.c.title
                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    enabled: dlg.approval && !dlg.approval.submitting
                    Repeater {
                        model: dlg.approval ? dlg.approval.approvers : null
                        delegate: VoChoiceChip {
                            required property string approverId
                            required label
                            required selected
                            objectName: "approval.approver." + approverId
                            icon: "circle"
                            onTapped: dlg.approval.selectApprover(approverId)
                        }
                    }
                }
                Text {
                    visible: dlg.approval && dlg.approval.requireReason
                    text: Tr.t("approval.reasonLabel")
                    color: card.c.title
                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                }
                Flow {
                    visible: dlg.approval && dlg.approval.requireReason
                    enabled: dlg.approval && !dlg.approval.submitting
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: ["wrong_item", "customer_cancel", "equipment_fail", "free_key"]
                        delegate: VoChoiceChip {
                            required property string modelData
                            objectName: "approval.reason." + modelData
                            label: Tr.t("approval.reason." + modelData)
                            icon: "circle"
                            selected: dlg.approval && dlg.approval.reason === modelData
                            onTapped: dlg.approval.chooseReason(modelData)
                        }
                    }
                }
                TextField {
                    visible: dlg.approval && dlg.approval.requireReason
                    objectName: "approval.note"
                    width: parent.width
                    maximumLength: 200
                    placeholderText: Tr.t("approval.note")
                    font.family: "Cairo"; font.pixelSize: 15
                    text: dlg.approval ? dlg.approval.note : ""
                    onTextEdited: dlg.approval.note = text
                }
                Column {
                    visible: dlg.approval && dlg.approval.showRestock
                    enabled: dlg.approval && !dlg.approval.submitting
                    width: parent.width
                    spacing: 4
                    Text { text: Tr.t("approval.stock.question"); color: card.c.title; font.family: "Cairo"; font.pixelSize: 14 }
                    RadioButton {
                        objectName: "approval.stock.restock"
                        text: Tr.t("approval.stock.restock") + " — " + Tr.t("approval.stock.restockHint")
                        checked: dlg.approval && dlg.approval.restock
                        onClicked: dlg.approval.restock = true
                    }
                    RadioButton {
                        objectName: "approval.stock.waste"
                        text: Tr.t("approval.stock.waste") + " — " + Tr.t("approval.stock.wasteHint")
                        checked: dlg.approval && !dlg.approval.restock
                        onClicked: dlg.approval.restock = false
                    }
                }
                Text {
                    text: Tr.t("approval.pin")
                    color: card.c.title
                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                }
                Rectangle {
                    objectName: "approval.pinField"
                    width: parent.width; height: 52; radius: 12
                    color: card.c.field
                    border.color: card.c.border
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Tr.t("approval.pin")
                    Text {
                        anchors.centerIn: parent
                        text: dlg.approval ? "•".repeat(dlg.approval.pinLength) : ""
                        color: card.c.title
                        font.pixelSize: 20; font.letterSpacing: 6
                    }
                }
                Text { text: Tr.t("approval.pinHint"); color: card.c.body; font.family: "Cairo"; font.pixelSize: 12 }
                Grid {
                    id: keys
                    width: parent.width
                    columns: 3
                    spacing: 6
                    LayoutMirroring.enabled: false
                    readonly property real keyHeight: (dlg.parent && dlg.parent.height < 900) ? 48 : 64
                    Repeater {
                        model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "<"]
                        delegate: Button {
                            required property string modelData
                            objectName: "approval.key." + modelData
                            width: (keys.width - 12) / 3
                            height: keys.keyHeight
                            enabled: dlg.approval && !dlg.approval.submitting
                            text: modelData === "<" ? "⌫" : modelData
                            font.family: "Inter"; font.weight: Font.Bold
                            font.pixelSize: keys.keyHeight === 48 ? 24 : 32
                            onClicked: dlg.approval.keypad(modelData)
                        }
                    }
                }
                Rectangle {
                    visible: dlg.approval && dlg.approval.error.length > 0
                    width: parent.width
                    height: errorText.implicitHeight + 20
                    radius: 10
                    color: card.c.dark ? "#3F1D1D" : "#FEE2E2"
                    Text {
                        id: errorText
                        objectName: "approval.error"
                        anchors.fill: parent; anchors.margins: 10
                        wrapMode: Text.Wrap
                        text: dlg.approval ? dlg.approval.error : ""
                        color: card.c.dark ? "#FCA5A5" : "#B91C1C"
                        font.family: "Cairo"; font.pixelSize: 14
                    }
                }
            }
        }
    }
}
