import QtQuick
import Velmora

// Marks a demo order, in the same colours in every theme.
Rectangle {
    objectName: "demo-order-badge"
    implicitWidth: demoText.implicitWidth + 16
    implicitHeight: 24
    radius: 12
    color: "#FFF1E6"
    Accessible.role: Accessible.StaticText
    Accessible.name: Tr.t("orderBadge.demoLabel")
    Text {
        id: demoText
        anchors.centerIn: parent
        text: Tr.t("orderBadge.demo")
        color: "#C2410C"
        font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Black
    }
}
