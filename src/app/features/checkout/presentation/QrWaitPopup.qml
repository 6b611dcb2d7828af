import QtQuick
import QtQuick.Controls
import Velmora

// The QR payment's wait: the code the customer scans with its countdown,
// the status, and the ways out (a new code, other tenders, leave unpaid).
// A modal dialog a tap outside does not close; everything it does is its
// model's.
Popup {
    id: dialog
    property QrWaitDialog model: null
    readonly property color ink: ColorManager.inkColor
    readonly property color muted: ColorManager.mutedOr("#64748B")
    readonly property color warning: "#B45309"
    readonly property color success: "#15803D"

    modal: true
    dim: true
    focus: true
    padding: 24
    closePolicy: Popup.NoAutoClose
    width: parent ? Math.max(420, parent.width * 0.45) : 520
    height: Math.min(content.implicitHeight + 48, parent ? parent.height - 24 : 800)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    background: Rectangle { color: ColorManager.surfaceColor; radius: 20 }

    Component.onCompleted: Qt.callLater(function() { dialog.open() })
    Connections {
        target: dialog.model
        function onChanged() { if (dialog.model.closed && dialog.visible) dialog.close() }
    }

    contentItem: Flickable {
        objectName: "qr-wait"
        // A popup sits in the window's overlay, outside the root's mirroring.
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        contentHeight: content.implicitHeight
        clip: true
        Column {
            id: content
            width: parent.width
            spacing: 14
            readonly property QrWaitDialog m: dialog.model

            Text {
                width: parent.width
                text: content.m ? content.m.title : ""
                color: dialog.ink
                font.pixelSize: 22
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                objectName: "qr-amount"
                width: parent.width
                LayoutMirroring.enabled: false
                horizontalAlignment: Text.AlignHCenter
                text: "\u2066" + (content.m ? content.m.amountText : "") + "\u2069"
                color: dialog.ink
                font.pixelSize: 34
                font.weight: Font.Bold
            }
            Item {
                objectName: "qr-code-panel"
                width: parent.width
                height: content.m && (content.m.hasLink || content.m.loading) ? 220 : 0
                Rectangle {
                    visible: content.m && content.m.hasLink
                    anchors.centerIn: parent
                    width: 220; height: 220
                    radius: 10
                    color: "white"
                    opacity: content.m && content.m.expired ? 0.15 : 1
                    Behavior on opacity { NumberAnimation { duration: (AppRoot && AppRoot.animationsDisabled) ? 0 : 200 } }
                    QrCodeItem {
                        objectName: "qr-code"
                        anchors.fill: parent
                        anchors.margins: 10
                        text: content.m ? content.m.link : ""
                        Accessible.role: Accessible.Graphic
                        Accessible.name: content.m ? content.m.codeLabel : ""
                    }
                }
                BusyIndicator {
                    objectName: "qr-code-loading"
                    anchors.centerIn: parent
                    visible: content.m && !content.m.hasLink && content.m.loading
                    running: visible && !(AppRoot && AppRoot.animationsDisabled)
                    width: 36; height: 36
                }
            }
            Text {
                objectName: "qr-expiry"
                visible: content.m && content.m.expiryShown
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: content.m ? content.m.expiryText : ""
                color: content.m && content.m.expiryWarning ? dialog.warning : dialog.muted
                font.pixelSize: 15
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "qr-error"
                visible: text.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: content.m ? content.m.errorText : ""
                color: ColorManager.dangerOr("#DC2626")
                font.pixelSize: 15
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            Button {
                objectName: "qr.newCode"
                visible: content.m && content.m.newCodeShown
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 260)
                height: 48
                enabled: content.m && content.m.newCodeEnabled
                text: content.m ? content.m.newCodeLabel : ""
                highlighted: content.m && content.m.newCodeFilled
                flat: !(content.m && content.m.newCodeFilled)
                onClicked: content.m.newCode()
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    width: 22; height: 22
                    visible: content.m && content.m.loading
                    running: visible && !(AppRoot && AppRoot.animationsDisabled)
                }
            }
            Row {
                objectName: "qr-status"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                BusyIndicator {
                    visible: content.m && !content.m.paid
                    running: visible && !(AppRoot && AppRoot.animationsDisabled)
                    width: 22; height: 22
                }
                Text {
                    objectName: "qr-status-text"
                    anchors.verticalCenter: parent.verticalCenter
                    text: content.m ? content.m.statusText : ""
                    color: content.m && content.m.paid ? dialog.success : dialog.ink
                    font.pixelSize: 16
                    font.weight: content.m && content.m.paid ? Font.Bold : Font.Normal
                }
            }
            Rectangle {
                objectName: "qr-slow"
                visible: content.m && content.m.slowShown
                width: parent.width
                height: slow.implicitHeight + 20
                radius: 10
                color: "transparent"
                border.color: dialog.warning
                border.width: 1.5
                Text {
                    id: slow
                    anchors.centerIn: parent
                    width: parent.width - 24
                    text: content.m ? content.m.slowText : ""
                    color: dialog.ink
                    font.pixelSize: 14
                    wrapMode: Text.WordWrap
                }
            }
            ConfirmPayButton {
                objectName: "qr.switchTender"
                width: parent.width
                label: content.m ? content.m.switchLabel : ""
                busy: content.m && content.m.switching
                action: content.m && !content.m.switching ? function() { content.m.switchTender() } : null
            }
            Button {
                objectName: "qr.leaveUnpaid"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                enabled: content.m && !content.m.switching
                text: content.m ? content.m.leaveLabel : ""
                onClicked: content.m.leaveUnpaid()
            }
        }
    }
}
