import QtQuick
import QtQuick.Controls
import Velmora

// Once per run, at start: the shift has been open for a day or more.
// Answers true to go and close it, false for later.
VoDialogPopup {
    id: dlg
    objectName: "shift.staleDialog"
    property QtObject reply
    property var model
    property string message
    onFinished: (value) => { if (reply) reply.take(value) }
    VoDialog {
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        icon: "warning"
        tone: "warning"
        title: Tr.t("shift.staleDialog.title")
        message: dlg.message
        primaryLabel: Tr.t("shift.staleDialog.go")
        primaryKey: "shift.staleDialog.go"
        secondaryLabel: Tr.t("shift.staleDialog.later")
        onPrimaryClicked: dlg.closeWith(true)
        onSecondaryClicked: dlg.closeWith(false)
        onCloseClicked: dlg.closeWith(false)
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
    }
}
