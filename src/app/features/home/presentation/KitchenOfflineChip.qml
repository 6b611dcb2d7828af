import QtQuick
import Velmora

// The kitchen display's chip of the status row: green while the branch's
// kitchen screens answer, red once they stop, nothing while none is in use
// or nothing is known yet.
Item {
    id: root
    // "online", "offline" or "".
    property string kind: ""
    readonly property bool online: kind === "online"
    readonly property color green: "#047857"
    readonly property color red: "#B91C1C"
    implicitWidth: kind === "" ? 0 : chipRow.implicitWidth + 24
    implicitHeight: kind === "" ? 0 : 36
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        objectName: root.online ? "kitchen-online-chip" : root.kind === "offline" ? "kitchen-offline-chip" : ""
        visible: root.kind !== ""
        anchors.fill: parent
        radius: 20
        color: root.online ? Qt.rgba(root.green.r, root.green.g, root.green.b, 0.10) : root.red
        border.color: root.online ? Qt.rgba(root.green.r, root.green.g, root.green.b, 0.45) : root.red
        Accessible.role: Accessible.StaticText
        Accessible.name: label.text
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            VelmoraChefHat {
                visible: root.online
                size: 18; width: 18; height: 18
                color: root.green
                anchors.verticalCenter: parent.verticalCenter
            }
            KitIcon {
                visible: !root.online
                width: 18; height: 18
                name: "wifi_off"
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                text: root.online ? Tr.t("kitchenPrint.onlineChip") : Tr.t("kitchenPrint.offlineChip")
                color: root.online ? root.green : "white"
                font.pixelSize: 13
                font.weight: Font.ExtraBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
