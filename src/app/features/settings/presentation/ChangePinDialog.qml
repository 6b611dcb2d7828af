import QtQuick
import QtQuick.Controls
import Velmora

// The change-PIN dialog: the proof (current PIN or password), the new PIN
// twice, and the change. A tap outside or the close button close it.
VoDialogPopup {
    id: dlg
    objectName: "changePin.dialog"
    property ChangePinDialogModel dialog
    onFinished: (value) => { if (dialog && value === undefined) dialog.dismiss() }
    VoDialog {
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        icon: "lock"
        tone: "neutral"
        title: dlg.dialog ? dlg.dialog.title : ""
        primaryLabel: Tr.t("Save")
        primaryKey: "changePin.save"
        primaryEnabled: dlg.dialog && !dlg.dialog.busy
        busy: dlg.dialog ? dlg.dialog.busy : false
        secondaryLabel: Tr.t("Cancel")
        onPrimaryClicked: dlg.dialog.submit()
        onSecondaryClicked: if (!dlg.dialog.busy) dlg.dialog.cancel()
        onCloseClicked: dlg.dialog.dismiss()
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        Column {
            width: parent ? parent.width : 400
            spacing: 12
            Row {
                visible: dlg.dialog && !dlg.dialog.passwordOnly
                spacing: 8
                Repeater {
                    model: ["currentPin", "password"]
                    delegate: Button {
                        required property string modelData
                        objectName: "changePin.mode." + modelData
                        text: modelData === "currentPin" ? Tr.t("Current PIN") : Tr.t("Password")
                        checkable: true
                        checked: dlg.dialog && dlg.dialog.proofMode === modelData
                        onClicked: dlg.dialog.proofMode = modelData
                    }
                }
            }
            AppTextField {
                objectName: "changePin.proof"
                width: parent.width
                label: dlg.dialog && dlg.dialog.proofMode === "password" ? Tr.t("Password") : Tr.t("Current PIN")
                echoMode: TextInput.Password
                inputHints: dlg.dialog && dlg.dialog.proofMode === "password" ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhDigitsOnly
                text: dlg.dialog ? dlg.dialog.proof : ""
                onEdited: (t) => { dlg.dialog.proof = t }
            }
            AppTextField {
                objectName: "changePin.new"
                width: parent.width
                label: Tr.t("Enter PIN")
                echoMode: TextInput.Password
                maximumLength: 6
                inputHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
                text: dlg.dialog ? dlg.dialog.newPin : ""
                onEdited: (t) => { dlg.dialog.newPin = t }
            }
            AppTextField {
                objectName: "changePin.confirm"
                width: parent.width
                label: Tr.t("Confirm PIN")
                echoMode: TextInput.Password
                maximumLength: 6
                inputHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
                text: dlg.dialog ? dlg.dialog.confirmPin : ""
                onEdited: (t) => { dlg.dialog.confirmPin = t }
                onSubmitted: if (!dlg.dialog.busy) dlg.dialog.submit()
            }
            Text {
                objectName: "changePin.error"
                visible: dlg.dialog && dlg.dialog.error !== ""
                width: parent.width
                wrapMode: Text.WordWrap
                text: dlg.dialog ? AppNotices.messageFor(dlg.dialog.error) : ""
                color: AppTokens.danger
                font.family: "Cairo"; font.pixelSize: 13
            }
        }
    }
}
