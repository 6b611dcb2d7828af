import QtQuick
import QtQuick.Controls
import Velmora

// Reset a driver's password: a new one typed, or none for the back end to
// make one up.
VoDialogPopup {
    id: dlg
    property QtObject vm: null
    onFinished: if (vm && !vm.isDone) vm.cancel()

    Connections {
        target: dlg.vm
        function onFinished() { dlg.closeWith(true) }
    }

    VoDialog {
        objectName: "fleetReset.dialog"
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        icon: "lock"
        tone: "warning"
        title: Tr.t("delivery.fleet.resetPassword")
        message: Tr.t("delivery.fleet.resetPasswordBody")
        closeButton: true
        onCloseClicked: if (dlg.vm) dlg.vm.cancel()
        primaryLabel: Tr.t("delivery.fleet.resetPassword")
        primaryKey: "fleetReset.confirm"
        secondaryLabel: Tr.t("delivery.cancel")
        onPrimaryClicked: if (dlg.vm) dlg.vm.confirm()
        onSecondaryClicked: if (dlg.vm) dlg.vm.cancel()
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        AppTextField {
            objectName: "fleetReset.password"
            width: parent ? parent.width : 440
            label: Tr.t("delivery.fleet.newPasswordOptional")
            text: dlg.vm ? dlg.vm.password : ""
            errorText: dlg.vm ? dlg.vm.error : ""
            echoMode: TextInput.Password
            inputHints: Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            LayoutMirroring.enabled: false
            onEdited: (t) => { if (dlg.vm) dlg.vm.password = t }
            onSubmitted: if (dlg.vm) dlg.vm.confirm()
        }
    }
}
