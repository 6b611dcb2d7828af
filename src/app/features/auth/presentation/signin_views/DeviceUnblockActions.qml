import QtQuick
import Velmora

// Ways to get a waiting device approved: a pairing code from the owner, a
// WhatsApp message to the owner, or a QR code of the devices page.
Flow {
    id: actions
    signal paired()
    objectName: "deviceUnblock"
    spacing: 8

    DeviceStateModel { id: texts }
    // The till's links, as the root serves them; none without a root.
    readonly property QtObject links: SigninLinks

    function whatsApp() {
        const english = I18n.language === "en"
        if (!links || !links.open(links.whatsAppUrl(links.ownerMessage(english)))) showQr()
    }
    function showQr() {
        const dialog = qrDialog.createObject(actions.Window.window ? actions.Window.window.contentItem : actions)
        dialog.finished.connect(function() { dialog.destroy() })
        dialog.open()
    }
    function showPairing() {
        const dialog = pairDialog.createObject(actions.Window.window ? actions.Window.window.contentItem : actions)
        dialog.finished.connect(function(value) {
            dialog.destroy()
            if (value === true) actions.paired()
        })
        dialog.open()
    }

    Component { id: qrDialog; LinkQrDialog { device: true } }
    Component { id: pairDialog; PairDeviceSheet { } }

    component Action: Rectangle {
        id: act
        property string icon
        property string label
        signal triggered()
        width: Math.min(actions.width, row.implicitWidth + 24)
        height: Math.max(48, row.implicitHeight + 16)
        radius: 10
        color: hit.pressed ? Qt.rgba(ColorManager.buttonColor.r, ColorManager.buttonColor.g, ColorManager.buttonColor.b, 0.08) : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: label
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            SigninIcon { width: 20; height: 20; name: act.icon; color: ColorManager.buttonColor; anchors.verticalCenter: parent.verticalCenter }
            Text {
                width: Math.min(implicitWidth, actions.width - 24 - 28)
                text: act.label
                wrapMode: Text.Wrap
                color: ColorManager.buttonColor
                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        MouseArea { id: hit; anchors.fill: parent; onClicked: act.triggered() }
    }

    Action {
        objectName: "deviceUnblock.pair"
        icon: "dialpad"
        label: { I18n.revision; return texts.actionText("pair") }
        onTriggered: actions.showPairing()
    }
    Action {
        objectName: "deviceUnblock.whatsapp"
        icon: "chat"
        label: { I18n.revision; return texts.actionText("whatsapp") }
        onTriggered: actions.whatsApp()
    }
    Action {
        objectName: "deviceUnblock.qr"
        icon: "qr_code"
        label: { I18n.revision; return texts.actionText("qr") }
        onTriggered: actions.showQr()
    }
}
