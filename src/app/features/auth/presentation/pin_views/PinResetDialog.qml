import QtQuick
import QtQuick.Controls
import Velmora

// The PIN reset dialog of the PIN screen: a WhatsApp code, or a manager's
// approval. Finishes with the new PIN, or undefined (outside tap, the
// by-password link).
VoDialogPopup {
    id: dlg
    objectName: "pinReset.dialog"
    parent: Overlay.overlay
    dismissible: true
    margins: 24

    function openDialog() {
        dlg.done = false
        dlg.result = undefined
        vm.start()
        dlg.open()
    }
    onAboutToHide: if (dlg.result === undefined) vm.dismiss()

    PinResetDialogModel {
        id: vm
        http: HttpHelper
        prefs: Prefs
        onSucceeded: (pin) => dlg.closeWith(pin)
    }

    Rectangle {
        id: card
        width: Math.min(460, (dlg.parent ? dlg.parent.width : 460) - 48)
        height: Math.min(body.implicitHeight + 48, (dlg.parent ? dlg.parent.height : 800) - 48)
        radius: 16
        color: VoDialogKit.colors.surface
        border.color: VoDialogKit.colors.border
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        Flickable {
            anchors.fill: parent
            anchors.margins: 24
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: body
                width: parent.width
                spacing: 12

                Text {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "pinReset.title"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: Tr.t("auth.pinResetTitle")
                    color: VoDialogKit.colors.title
                    font.family: Typography.titleMd.font.family
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "pinReset.sent"
                    width: parent.width
                    visible: text !== ""
                    wrapMode: Text.WordWrap
                    text: vm.sentLine
                    color: VoDialogKit.colors.body
                    font.family: Typography.bodyMd.font.family
                    font.pixelSize: 14
                }

                // The manager part.
                BusyIndicator {
                    visible: vm.managerMode && vm.approversLoading
                    running: visible
                    width: 28; height: 28
                }
                Column {
                    width: parent.width
                    spacing: 10
                    visible: vm.managerMode && !vm.approversLoading && vm.approvers.count > 0
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: Tr.t("pinManager.sub")
                        color: VoDialogKit.colors.body
                        font.family: Typography.bodyMd.font.family
                        font.pixelSize: 14
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: vm.approvers
                            VoChoiceChip {
                                id: approver
                                required property string approverId
                                // The chip's own properties, filled from the roles.
                                required label
                                required selected
                                objectName: "pin-manager-" + approverId
                                enabled: !vm.busy
                                onTapped: vm.chooseApprover(approver.approverId)
                            }
                        }
                    }
                    AppTextField {
                        objectName: "pin-manager-pin"
                        width: parent.width
                        label: Tr.t("pinManager.managerPin")
                        echoMode: TextInput.Password
                        maximumLength: 6
                        inputHints: Qt.ImhDigitsOnly
                        text: vm.managerPin
                        onEdited: (t) => vm.managerPin = t
                    }
                }

                // The new PIN, in both resets once they can be saved.
                Column {
                    width: parent.width
                    spacing: 10
                    visible: (vm.managerMode && vm.approvers.count > 0) || (!vm.managerMode && vm.codeSent)
                    AppTextField {
                        objectName: "pin-reset-code"
                        visible: !vm.managerMode
                        width: parent.width
                        label: Tr.t("auth.pinResetCode")
                        maximumLength: 6
                        inputHints: Qt.ImhDigitsOnly
                        text: vm.code
                        onEdited: (t) => vm.code = t
                    }
                    AppTextField {
                        objectName: "pin-reset-new"
                        width: parent.width
                        label: Tr.t("auth.pinResetNew")
                        echoMode: TextInput.Password
                        maximumLength: 4
                        inputHints: Qt.ImhDigitsOnly
                        text: vm.newPin
                        onEdited: (t) => vm.newPin = t
                    }
                    AppTextField {
                        objectName: "pin-reset-confirm"
                        width: parent.width
                        label: Tr.t("auth.pinResetConfirm")
                        echoMode: TextInput.Password
                        maximumLength: 4
                        inputHints: Qt.ImhDigitsOnly
                        text: vm.confirmation
                        onEdited: (t) => vm.confirmation = t
                    }
                }

                InlineFieldError {
                    objectName: "pinReset.error"
                    width: parent.width
                    message: vm.error
                }

                // The links, then the action at the far end; stacked so a
                // long label never runs under the button.
                Flow {
                    id: actions
                    width: parent.width
                    spacing: 4
                        PinLink {
                            objectName: "pin-reset-by-password"
                            label: Tr.t("auth.pinResetByPassword")
                            linkEnabled: !vm.busy
                            onClicked: dlg.closeWith(undefined)
                        }
                        PinLink {
                            objectName: "pin-reset-by-manager"
                            visible: !vm.managerMode
                            label: Tr.t("pinManager.action")
                            linkEnabled: !vm.busy
                            onClicked: vm.openManager()
                        }
                }
                Item {
                    width: parent.width
                    height: Math.max(primary.visible ? primary.height : 0, resendLink.visible ? resendLink.height : 0)
                    AppButton {
                        id: primary
                        objectName: vm.managerMode ? "pin-manager-save" : "pin-reset-save"
                        visible: vm.managerMode || vm.codeSent
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 200
                        implicitHeight: 52
                        label: Tr.t("auth.pinResetSave")
                        loading: vm.busy
                        hasAction: vm.managerMode ? vm.canSaveByManager : true
                        onClicked: vm.managerMode ? vm.saveByManager() : vm.save()
                    }
                    PinLink {
                        id: resendLink
                        objectName: "pin-reset-resend"
                        visible: !vm.managerMode && !vm.codeSent && !vm.busy
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        label: Tr.t("auth.reset.resend")
                        onClicked: vm.resend()
                    }
                }
            }
        }
    }
}
