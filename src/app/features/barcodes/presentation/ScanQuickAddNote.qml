import QtQuick
import Velmora

// One line of the scanned-code quick add: an icon and its text in a colour.
Row {
    id: note
    property string icon
    property string text
    property color color
    spacing: 8
    KitIcon { width: 20; height: 20; name: note.icon; color: note.color; anchors.verticalCenter: parent.verticalCenter }
    Text {
        width: note.width - 28
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.Wrap
        text: note.text
        color: note.color
        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
    }
}
