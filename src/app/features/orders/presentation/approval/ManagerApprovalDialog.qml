import QtQuick
import QtQuick.Controls
import Velmora

// The manager approval dialog over a ManagerApprovalCubit (`approval`): the
// approvers who hold the permission, the reason and note when asked, the
// restock choice when asked, the PIN keypad and the verifier's refusal; or
// the own-PIN setup of a signed-in user who may approve but has no PIN yet.
// A tap outside does not close it; it closes when the holder finishes.
// `feedback`: the PIN pads' key feedback (the till's), or none.
VoDialogPopup {
    id: dlg
    property var approval
    property QtObject feedback: null
    dismissible: false
    readonly property bool setupShown: approval && approval.setupMode && !approval.loading && approval.loadError.length === 0

    function tapKey(key) {
        if (!dlg.approval) return
        if (dlg.feedback && dlg.approval.keyGivesFeedback(key)) dlg.feedback.tap(key)
        dlg.approval.keypad(key)
    }
    function focusKeys() {
        if (dlg.approval && !dlg.approval.submitting) keysScope.forceActiveFocus()
    }

    Connections {
        target: dlg.approval
        function onFinished(approved) { dlg.closeWith(approved) }
    }

    VoDialog {
        id: card
        objectName: "approval.dialog"
        // Wide enough for the managers and the own-PIN chip on one row: a
        // row fewer keeps the keypad above the fold.
        maxWidth: 640
        width: Math.min(640, dlg.parent ? dlg.parent.width - 48 : 640)
        // The keypad's lower rows must not sit below a fold the cashier has
        // to scroll to: the body takes all the height the window leaves.
        bodyMaxHeight: Math.max(520, (dlg.parent ? dlg.parent.height - dlg.topMargin - dlg.bottomMargin : 0) - chromeHeight)
        title: dlg.approval ? dlg.approval.title : ""
        icon: "lock"
        tone: "warning"
        closeButton: false
        primaryLabel: dlg.setupShown ? Tr.t("approval.setup.save")
                      : (dlg.approval && dlg.approval.hasApprovers ? Tr.t("approval.approve") : "")
        primaryKey: dlg.setupShown ? "approval.setup.save" : "approval.approve"
        primaryEnabled: dlg.approval ? (dlg.setupShown ? dlg.approval.canSaveSetup : dlg.approval.canSubmit) : false
        busy: dlg.approval ? (dlg.approval.submitting || (dlg.setupShown && dlg.approval.setupSaving)) : false
        secondaryLabel: Tr.t("approval.back")
        onPrimaryClicked: {
            if (dlg.setupShown) { if (dlg.approval.canSaveSetup) dlg.approval.saveSetupFromView() }
            else if (dlg.approval.canSubmit) dlg.approval.submitFromView()
        }
        onSecondaryClicked: dlg.approval.cancel()
        // The popup sits on the window's overlay, out of reach of the
        // mirroring the screens under it inherit.
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        FocusScope {
            id: keysScope
            objectName: "approval.keys"
            width: Math.max(320, parent.width)
            height: content.height
            focus: true
            Component.onCompleted: forceActiveFocus()
            Keys.onPressed: (event) => {
                if (!dlg.approval) return
                if (dlg.approval.hardwareKey(event.key, event.text, event.isAutoRepeat, noteField.activeFocus)) event.accepted = true
            }

        Column {
            id: content
            width: parent.width
            spacing: 12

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
                         && !dlg.approval.selfMissing
                width: parent.width; wrapMode: Text.Wrap
                text: Tr.t("approval.empty")
                color: card.c.body
                font.family: "Cairo"; font.pixelSize: 14
            }
            VoChoiceChip {
                objectName: "approval.setup.open"
                visible: dlg.approval && !dlg.approval.loading && dlg.approval.loadError.length === 0 && !dlg.approval.hasApprovers
                         && dlg.approval.selfMissing && !dlg.setupShown
                label: Tr.t("approval.setup.open"); icon: "lock"
                onTapped: dlg.approval.openSetup(false)
            }

            // The own-PIN setup: the new PIN, its confirmation, the keypad.
            Column {
                visible: dlg.setupShown
                width: parent.width
                spacing: 12
                Text {
                    width: parent.width; wrapMode: Text.Wrap
                    text: Tr.t("approval.setup.intro")
                    color: card.c.body
                    font.family: "Cairo"; font.pixelSize: 14
                }
                Repeater {
                    model: 2
                    delegate: Column {
                        required property int index
                        width: parent.width
                        spacing: 4
                        Text {
                            text: Tr.t(index === 0 ? "approval.setup.newPin" : "approval.setup.confirmPin")
                            color: card.c.title
                            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                        }
                        Rectangle {
                            objectName: "approval.setup.pin" + index
                            readonly property bool active: dlg.approval && dlg.approval.setupField === index
                            width: parent.width; height: 48; radius: 12
                            color: card.c.field
                            border.width: active ? 2 : 1
                            border.color: active ? card.c.button : card.c.border
                            enabled: dlg.approval && !dlg.approval.setupSaving && !dlg.approval.submitting
                            Accessible.role: Accessible.EditableText
                            Accessible.name: Tr.t(index === 0 ? "approval.setup.newPin" : "approval.setup.confirmPin")
                            Row {
                                anchors.centerIn: parent
                                LayoutMirroring.enabled: false
                                spacing: 2
                                Text {
                                    text: dlg.approval ? "•".repeat(index === 0 ? dlg.approval.setupNewLength : dlg.approval.setupConfirmLength) : ""
                                    color: card.c.title
                                    font.pixelSize: 20; font.letterSpacing: 6
                                }
                                Rectangle { visible: parent.parent.active; width: 2; height: 22; color: card.c.button }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: { dlg.approval.selectSetupField(index); dlg.focusKeys() }
                            }
                        }
                    }
                }
                ApprovalKeypad { width: parent.width; dialog: dlg }
                Rectangle {
                    visible: dlg.approval && dlg.approval.setupError.length > 0
                    width: parent.width
                    height: setupErrorText.implicitHeight + 20
                    radius: 10
                    color: card.c.dark ? "#3F1D1D" : "#FEE2E2"
                    Text {
                        id: setupErrorText
                        objectName: "approval.setup.error"
                        anchors.fill: parent; anchors.margins: 10
                        wrapMode: Text.Wrap
                        text: dlg.approval ? dlg.approval.setupError : ""
                        color: card.c.dark ? "#FCA5A5" : "#B91C1C"
                        font.family: "Cairo"; font.pixelSize: 14
                    }
                }
                VoChoiceChip {
                    objectName: "approval.setup.pickOther"
                    visible: dlg.approval && dlg.approval.approvers.count > 0
                    enabled: dlg.approval && !dlg.approval.setupSaving
                    label: Tr.t("approval.setup.pickOther"); icon: "circle"
                    onTapped: dlg.approval.leaveSetup()
                }
            }

            Column {
                visible: dlg.approval && dlg.approval.hasApprovers && !dlg.setupShown
                width: parent.width
                spacing: 12
                Text {
                    width: parent.width; wrapMode: Text.Wrap
                    text: dlg.approval ? dlg.approval.message : ""
                    color: card.c.body
                    font.family: "Cairo"; font.pixelSize: 14
                }
                Text {
                    width: parent.width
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
                    // Beside the managers, not on a row of its own: the
                    // keypad below must still show without a scroll.
                    VoChoiceChip {
                        objectName: "approval.setup.open"
                        visible: dlg.approval && dlg.approval.selfMissing
                        label: Tr.t("approval.setup.open"); icon: "lock"
                        onTapped: dlg.approval.openSetup(true)
                    }
                }
                Text {
                    width: parent.width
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
                    id: noteField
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
                    Text { width: parent.width; text: Tr.t("approval.stock.question"); color: card.c.title; font.family: "Cairo"; font.pixelSize: 14 }
                    RadioButton {
                        width: parent.width
                        objectName: "approval.stock.restock"
                        text: Tr.t("approval.stock.restock") + " — " + Tr.t("approval.stock.restockHint")
                        checked: dlg.approval && dlg.approval.restock
                        onClicked: dlg.approval.restock = true
                    }
                    RadioButton {
                        width: parent.width
                        objectName: "approval.stock.waste"
                        text: Tr.t("approval.stock.waste") + " — " + Tr.t("approval.stock.wasteHint")
                        checked: dlg.approval && !dlg.approval.restock
                        onClicked: dlg.approval.restock = false
                    }
                }
                Text {
                    width: parent.width
                    text: Tr.t("approval.pin")
                    color: card.c.title
                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                }
                Rectangle {
                    objectName: "approval.pinField"
                    width: parent.width; height: 52; radius: 12
                    color: card.c.field
                    border.color: card.c.border
                    border.width: keysScope.activeFocus ? 2 : 1
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Tr.t("approval.pin")
                    Accessible.passwordEdit: true
                    Text {
                        anchors.centerIn: parent
                        text: dlg.approval ? "•".repeat(dlg.approval.pinLength) : ""
                        color: card.c.title
                        font.pixelSize: 20; font.letterSpacing: 6
                    }
                    MouseArea { anchors.fill: parent; onClicked: dlg.focusKeys() }
                }
                // The refusal takes the hint's place under the field, above
                // the keypad, where it shows without a scroll. Its room is
                // kept while the hint shows: the keypad stays where the
                // finger is when a refusal comes or goes.
                FontMetrics { id: errorMetrics; font.family: "Cairo"; font.pixelSize: 14 }
                Item {
                    objectName: "approval.noticeSlot"
                    width: parent.width
                    height: Math.ceil(errorMetrics.lineSpacing) + 20
                    Text {
                        width: parent.width
                        visible: !dlg.approval || dlg.approval.error.length === 0
                        text: Tr.t("approval.pinHint"); color: card.c.body; font.family: "Cairo"; font.pixelSize: 12
                        wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                    }
                    Rectangle {
                        visible: dlg.approval && dlg.approval.error.length > 0
                        width: parent.width
                        height: parent.height
                        radius: 10
                        color: card.c.dark ? "#3F1D1D" : "#FEE2E2"
                        Text {
                            id: errorText
                            objectName: "approval.error"
                            anchors.fill: parent; anchors.margins: 10
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            text: dlg.approval ? dlg.approval.error : ""
                            color: card.c.dark ? "#FCA5A5" : "#B91C1C"
                            font.family: "Cairo"; font.pixelSize: 14
                        }
                    }
                }
                ApprovalKeypad { width: parent.width; dialog: dlg }
            }
        }
        }
    }
}
