import QtQuick
import Velmora

// A fact of the new-order banner (the order's type, its age): a small white
// pill with an icon and a short text.
Rectangle {
    id: chip
    property string icon: "info"
    property string text
    width: row.implicitWidth + 20
    height: row.implicitHeight + 8
    radius: 20
    color: Qt.rgba(1, 1, 1, 0.16)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        KitIcon { width: 16; height: 16; anchors.verticalCenter: parent.verticalCenter; name: chip.icon; color: "white" }
        Text { text: chip.text; color: "white"; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold }
    }
}
