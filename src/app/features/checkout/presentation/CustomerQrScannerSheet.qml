import QtQuick
import QtQuick.Controls
import Velmora

// The customer QR scanner sheet, most of the window's height: the title
// and close button, the camera's picture, the hint. On a till without a
// camera it says so and takes the code from its field (a hand-held scanner
// types it; Enter takes it).
Item {
    id: host
    property var scanner: null
    readonly property bool shown: !!scanner && scanner.open
    onShownChanged: {
        if (shown) {
            code.text = ""
            popup.done = false
            popup.parent = Overlay.overlay
            popup.open()
        } else if (popup.visible) {
            popup.closeWith(true)
        }
    }

    VoDialogPopup {
        id: popup
        onFinished: if (host.scanner && host.scanner.open) host.scanner.close()
        Rectangle {
            objectName: "customer-qr-sheet"
            width: Math.min(560, (popup.parent ? popup.parent.width : 560) - 48)
            height: (popup.parent ? popup.parent.height : 600) * 0.75
            radius: 18
            color: VoDialogKit.colors.surface
            LayoutMirroring.enabled: Tr.isRtl
            LayoutMirroring.childrenInherit: true
            Item {
                id: top
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 16
                height: 40
                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: host.scanner ? host.scanner.title : ""
                    color: VoDialogKit.colors.title
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                ToolButton {
                    objectName: "customer-qr-close"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "✕"
                    onClicked: host.scanner.close()
                }
            }
            Rectangle {
                id: picture
                anchors.top: top.bottom
                anchors.bottom: hint.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 16
                radius: 12
                color: "#0B1530"
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 14
                    visible: !(host.scanner && host.scanner.cameraAvailable)
                    Text {
                        objectName: "customer-qr-no-camera"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: Tr.t("customerQr.noCamera")
                        color: "white"
                        font.pixelSize: 16
                    }
                    TextField {
                        id: code
                        objectName: "customer-qr-code"
                        width: parent.width
                        focus: true
                        placeholderText: Tr.t("customerQr.typeCode")
                        font.pixelSize: 16
                        onAccepted: host.scanner.submitTyped(text)
                    }
                }
            }
            Text {
                id: hint
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: host.scanner ? host.scanner.hint : ""
                color: VoDialogKit.colors.body
                font.pixelSize: 14
            }
        }
    }
}
