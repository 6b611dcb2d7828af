import QtQuick
import Velmora

// The devices hub. Its advanced entries open the pages that are built: the
// receipt layout.
PlaceholderPage {
    id: hub
    pageName: "DevicesScreen"
    titleKey: "placeholder.devices"

    PosSecondaryButton {
        objectName: "devices-receipt-layout"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        label: Tr.t("devices.receiptLayout")
        onClicked: AppRouter.pushPage("/receipt-layout")
    }
}
