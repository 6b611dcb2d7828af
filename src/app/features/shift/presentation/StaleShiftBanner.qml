import QtQuick
import Velmora

// Above the console while its shift has been open for a day or more.
Rectangle {
    id: banner
    objectName: "shift.staleBanner"
    property string message
    property string hint
    readonly property color warn: { VoDialogKit.colors; return VoDialogKit.tone("warning") }
    implicitHeight: col.implicitHeight + 20
    radius: 12
    color: Qt.rgba(warn.r, warn.g, warn.b, 0.08)
    border.color: warn
    border.width: 1
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message
    Row {
        x: 12; y: 10
        width: parent.width - 24
        spacing: 10
        KitIcon { width: 22; height: 22; name: "warning"; color: banner.warn }
        Column {
            id: col
            width: parent.width - 32
            spacing: 2
            Text {
                objectName: "shift.staleBanner.message"
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                text: banner.message
                color: banner.warn
                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
            }
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                text: banner.hint
                color: VoDialogKit.colors.body
                font.family: "Cairo"; font.pixelSize: 12
            }
        }
    }
}
