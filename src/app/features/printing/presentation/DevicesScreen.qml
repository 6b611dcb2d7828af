import QtQuick
import Velmora

// The devices hub. Until the hub itself is built: "Connect a device", which
// opens the connect wizard, and the way to the receipt layout.
PlaceholderPage {
    id: hub
    pageName: "DevicesScreen"
    titleKey: "placeholder.devices"
    readonly property QtObject connect: ConnectDevices

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        spacing: 12
        PosPrimaryButton {
            objectName: "devices-connect"
            anchors.horizontalCenter: parent.horizontalCenter
            label: { void Tr.revision; return DevUi.t("devices.connectDevice") }
            onClicked: if (hub.connect) hub.connect.open("")
        }
        PosSecondaryButton {
            objectName: "devices-receipt-layout"
            anchors.horizontalCenter: parent.horizontalCenter
            label: Tr.t("devices.receiptLayout")
            onClicked: AppRouter.pushPage("/receipt-layout")
        }
    }

    ConnectDeviceDialog {
        flow: hub.connect ? hub.connect.flow : null
    }
}
