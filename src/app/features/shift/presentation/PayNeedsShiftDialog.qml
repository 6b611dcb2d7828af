import QtQuick
import QtQuick.Controls
import Velmora

// Payment needs an open shift: open one, or send the order to the kitchen
// unpaid. Answers "open" or "kitchen"; dismissed gives none.
VoDialogPopup {
    id: dlg
    objectName: "shift.payNeedsShift"
    property QtObject reply
    property var model
    onFinished: (value) => { if (reply) reply.take(value) }
    VoDialog {
        width: Math.min(600, dlg.parent ? dlg.parent.width - 48 : 600)
        icon: "lock"
        tone: "warning"
        title: Tr.t("shift.payNeedsShift.title")
        message: Tr.t("shift.payNeedsShift.message")
        primaryLabel: Tr.t("shift.payNeedsShift.open")
        primaryKey: "shift.payNeedsShift.open"
        secondaryLabel: Tr.t("shift.payNeedsShift.kitchen")
        onPrimaryClicked: dlg.closeWith("open")
        onSecondaryClicked: dlg.closeWith("kitchen")
        onCloseClicked: dlg.closeWith(undefined)
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
    }
}
