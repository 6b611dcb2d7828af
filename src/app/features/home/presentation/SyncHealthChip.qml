import QtQuick
import Velmora

// The live link's chip of the status row: shown only while the order feed
// says the link is degraded, so the cashier knows the orders still update
// by polling.
Item {
    id: root
    // The chip's text; "" hides it.
    property string text: ""
    readonly property color amber: "#B45309"
    implicitWidth: text === "" ? 0 : chipRow.implicitWidth + 24
    implicitHeight: text === "" ? 0 : 36
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        objectName: root.text === "" ? "" : "sync-degraded-chip"
        visible: root.text !== ""
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.amber.r, root.amber.g, root.amber.b, 0.10)
        border.color: Qt.rgba(root.amber.r, root.amber.g, root.amber.b, 0.45)
        // Announced when it appears.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.text
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon { width: 18; height: 18; name: "sync"; color: root.amber; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: root.text
                color: root.amber
                font.pixelSize: 13
                font.weight: Font.ExtraBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
