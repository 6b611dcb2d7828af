import QtQuick
import Velmora

// The demo-mode band of the card screens: a warning icon and "no real
// money" in the dialog palette's warning colour, on a light tint of it.
// Compact inside panels that hold more than the settings.
Rectangle {
    id: strip
    property bool compact: false
    readonly property color tone: { VoDialogKit.colors; return VoDialogKit.tone("warning") }
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + (compact ? 12 : 20)
    radius: 12
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
    border.width: 1
    border.color: tone
    Row {
        id: row
        x: 12
        width: parent.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        KitIcon { id: icon; width: 20; height: 20; anchors.verticalCenter: parent.verticalCenter; name: "warning"; color: strip.tone }
        Text {
            objectName: "card-simulator-strip"
            width: parent.width - icon.width - parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t("cardTerminal.demoStrip")
            wrapMode: Text.WordWrap
            color: strip.tone
            font.family: "Cairo"; font.pixelSize: strip.compact ? 15 : 17; font.bold: true
        }
    }
}
