import QtQuick
import QtQuick.Controls
import Velmora

// The order details dialog as a modal popup over an OrderDetailsDialog
// (`dialog`): wide (up to 900, information and items side by side) on a
// window of at least 720, else the full width with the items under the
// information; at most 85 % of the window high.
Popup {
    id: popup
    property var dialog
    signal closeAsked()
    readonly property bool wide: parent ? parent.width >= 720 : true
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    parent: Overlay.overlay
    width: parent ? (wide ? Math.min(900, parent.width - 48) : parent.width - 16) : 900
    height: parent ? Math.min(parent.height * 0.85, panel.implicitHeight) : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 0
    readonly property var c: VoDialogKit.colors
    background: Rectangle { color: popup.c.surface; radius: 20 }
    Overlay.modal: Rectangle { color: VoDialogKit.barrierColor }
    onClosed: popup.closeAsked()

    contentItem: OrderDetailsPanel {
        id: panel
        dialog: popup.dialog
        wide: popup.wide
        // The popup sits on the window's overlay, out of reach of the
        // mirroring the screens under it inherit.
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
    }
}
