import QtQuick
import Velmora

// A wide button of the refund sheets: filled for the main action, outlined
// for the other, greyed and inert while it may not be used.
Rectangle {
    id: button
    property string text
    property bool filled: true
    property bool active: true
    signal tapped()
    readonly property var c: VoDialogKit.colors
    height: 52
    radius: 14
    color: filled ? (active ? "#0F766E" : "#94A3B8") : "transparent"
    border.color: filled ? "transparent" : c.border
    border.width: filled ? 0 : 1
    Accessible.role: Accessible.Button
    Accessible.name: text
    Text {
        anchors.centerIn: parent
        width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        text: button.text
        color: button.filled ? "white" : (button.active ? button.c.title : "#94A3B8")
        font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
        elide: Text.ElideRight
    }
    MouseArea { anchors.fill: parent; enabled: button.active; onClicked: button.tapped() }
}
