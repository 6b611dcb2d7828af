import QtQuick
import Velmora

// Marks an order whose payment is still awaited; darker in the dark theme.
Rectangle {
    objectName: "awaiting-payment-badge"
    implicitWidth: awaitingRow.implicitWidth + 16
    implicitHeight: 24
    radius: 12
    color: ColorManager.isDark ? "#450A0A" : "#FEE2E2"
    Accessible.role: Accessible.StaticText
    Accessible.name: awaitingText.text
    Row {
        id: awaitingRow
        anchors.centerIn: parent
        spacing: 4
        KitIcon { width: 14; height: 14; name: "error"; color: awaitingText.color; anchors.verticalCenter: parent.verticalCenter }
        Text {
            id: awaitingText
            text: Tr.t("orderBadge.notPaid")
            color: ColorManager.isDark ? "#FCA5A5" : "#B91C1C"
            font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Black
        }
    }
}
