import QtQuick
import Velmora

// The link as a QR code for the owner's phone: the dashboard's devices page
// (device) or the sign-up page.
VoDialogPopup {
    id: popup
    property bool device: true
    // The till's links, as the root serves them; none without a root.
    readonly property QtObject links: SigninLinks
    readonly property string link: links ? (device ? links.devicesUrl() : links.signupUrl()) : ""
    readonly property string which: device ? "device" : "signup"

    VoDialog {
        objectName: "linkQr.dialog"
        maxWidth: 420
        width: Math.min(420, (popup.parent ? popup.parent.width : 420) - 48)
        icon: "info"
        tone: "neutral"
        primaryLabel: { I18n.revision; return qrTexts.actionText("done") }
        primaryKey: "linkQr.done"
        closeButton: true
        onPrimaryClicked: popup.closeWith(undefined)
        onCloseClicked: popup.closeWith(undefined)
        Component.onCompleted: {
            title = Qt.binding(function() { I18n.revision; return qrTexts.actionText("qrTitle." + popup.which) })
            message = Qt.binding(function() { I18n.revision; return qrTexts.actionText("qrMessage." + popup.which) })
        }

        Column {
            width: parent.width
            spacing: 12
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 220 + 24; height: 220 + 24
                color: "white"
                radius: 8
                QrCodeItem {
                    objectName: "linkQr.code"
                    x: 12; y: 12; width: 220; height: 220
                    text: popup.link
                    Accessible.role: Accessible.Graphic
                    Accessible.name: popup.link
                }
            }
            TextEdit {
                objectName: "linkQr.link"
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                horizontalAlignment: TextEdit.AlignHCenter
                text: popup.link
                color: AppTokens.inkMuted
                font.family: "Inter"; font.pixelSize: 13
                LayoutMirroring.enabled: false
            }
        }
    }
    DeviceStateModel { id: qrTexts }
}
