import QtQuick
import QtQuick.Controls
import Velmora

// The forgot-password page laid over the whole window from the page that
// opens it (the sign-in or PIN screen); its back control takes it away.
Popup {
    id: overlay
    objectName: "forgotPassword.overlay"
    parent: Overlay.overlay
    x: 0; y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.NoAutoClose
    background: Item {}

    function openWith(account) {
        screen.start(account)
        overlay.open()
    }
    onClosed: screen.vm.stop()

    contentItem: ForgotPasswordScreen {
        id: screen
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        onClosed: overlay.close()
    }
}
