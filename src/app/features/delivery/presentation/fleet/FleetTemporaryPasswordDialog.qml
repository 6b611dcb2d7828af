import QtQuick
import QtQuick.Controls
import Velmora

// The password the back end made up, shown once: copied with Copy, gone
// with the dialog.
VoDialogPopup {
    id: dlg
    property QtObject vm: null
    onFinished: if (vm && !vm.isDone) vm.done()

    VoDialog {
        objectName: "fleetTemp.dialog"
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        icon: "lock"
        tone: "success"
        title: Tr.t("delivery.fleet.resetPassword")
        closeButton: true
        onCloseClicked: dlg.closeWith(true)
        primaryLabel: Tr.t("delivery.fleet.done")
        primaryKey: "fleetTemp.done"
        secondaryLabel: Tr.t("delivery.fleet.copy")
        onPrimaryClicked: dlg.closeWith(true)
        onSecondaryClicked: if (dlg.vm) dlg.vm.copy()
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        Column {
            width: parent ? parent.width : 440
            spacing: 8
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: Tr.t("delivery.fleet.tempPasswordShown")
                color: VoDialogKit.colors.body
                font.family: "Cairo"; font.pixelSize: 15
            }
            TextEdit {
                objectName: "fleetTemp.password"
                width: parent.width
                readOnly: true
                selectByMouse: true
                text: dlg.vm ? dlg.vm.password : ""
                horizontalAlignment: Text.AlignHCenter
                LayoutMirroring.enabled: false
                color: VoDialogKit.colors.title
                font.family: "Cairo"; font.pixelSize: 26; font.weight: Font.Bold
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: Tr.t("delivery.fleet.tempPasswordHint")
                color: ColorManager.mutedOr("#475569")
                font.family: "Cairo"; font.pixelSize: 12
            }
        }
    }
}
