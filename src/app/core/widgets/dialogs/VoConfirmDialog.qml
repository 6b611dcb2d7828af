import QtQuick
import Velmora.Core

// A yes/no question: true only from the confirm button; the cancel button,
// the close button, a barrier tap or Escape give false.
VoDialogPopup {
    id: dlg
    property string title
    property string message
    property string confirmLabel
    property string cancelLabel: Tr.t("voDialog.back")
    property string confirmKey: "voDialog.primary"
    property string icon: "info"
    property string tone: "neutral"
    signal answered(bool confirmed)

    onFinished: (value) => dlg.answered(value === true)

    // The card is made while the question shows: a screen that may ask it
    // does not carry it built.
    Loader {
        active: dlg.visible
        sourceComponent: VoDialog {
            objectName: "voConfirmDialog"
            width: Math.min(dlg.maxWidth, dlg.parent ? dlg.parent.width - 48 : 520)
            title: dlg.title
            message: dlg.message
            icon: dlg.icon
            tone: dlg.tone
            primaryLabel: dlg.confirmLabel
            primaryKey: dlg.confirmKey
            secondaryLabel: dlg.cancelLabel
            onPrimaryClicked: dlg.closeWith(true)
            onSecondaryClicked: dlg.closeWith(false)
            onCloseClicked: dlg.closeWith(false)
            // The popup sits on the window's overlay, out of reach of the
            // mirroring the screens under it inherit.
            LayoutMirroring.enabled: I18n.isRtl
            LayoutMirroring.childrenInherit: true
        }
    }
    property real maxWidth: 520
}
