import QtQuick
import Velmora

// A tinted note on the receipt layout screen: an icon and a wrapped text.
Rectangle {
    id: banner
    property string icon: "info"
    property color tint: AppTokens.inkMuted
    property string text
    implicitHeight: label.implicitHeight + 24
    height: visible ? implicitHeight : 0
    radius: 12
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.10)
    KitIcon {
        id: glyph
        anchors.left: parent.left; anchors.leftMargin: 12
        anchors.top: parent.top; anchors.topMargin: 12
        width: 20; height: 20
        name: banner.icon
        color: banner.tint
    }
    Text {
        id: label
        anchors.left: glyph.right; anchors.leftMargin: 10
        anchors.right: parent.right; anchors.rightMargin: 12
        anchors.top: parent.top; anchors.topMargin: 12
        wrapMode: Text.WordWrap
        text: banner.text
        color: AppTokens.ink
        font.family: "Cairo"; font.pixelSize: 14
    }
}
