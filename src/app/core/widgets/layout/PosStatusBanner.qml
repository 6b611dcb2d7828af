import QtQuick
import Velmora.Core

// A tinted status strip: icon, text, and the detail at the end.
Rectangle {
    id: strip
    property string text
    property string tone: "neutral"
    property string detail
    property string icon: "info"
    readonly property color toneColor: { VoDialogKit.colors; return VoDialogKit.tone(tone) }
    implicitHeight: 44
    radius: 12
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.10)
    Row {
        anchors.left: parent.left; anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        KitIcon {
            readonly property real s: strip.icon === "circle" ? 12 : 18
            width: s; height: s
            anchors.verticalCenter: parent.verticalCenter
            name: strip.icon; color: strip.toneColor
        }
        Text { text: strip.text; color: strip.toneColor; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold }
    }
    Text {
        objectName: "posStatusBanner.detail"
        visible: strip.detail.length > 0
        anchors.right: parent.right; anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, strip.width / 2)
        elide: Text.ElideRight
        text: strip.detail
        color: VoDialogKit.colors.body
        font.family: "Cairo"; font.pixelSize: 13
    }
}
