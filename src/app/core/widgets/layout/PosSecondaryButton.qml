import QtQuick
import Velmora.Core

// The outlined secondary button in the neutral tone.
Rectangle {
    id: btn
    property string label
    property string icon
    property bool hasAction: true
    signal clicked()
    readonly property color n: { VoDialogKit.colors; return VoDialogKit.tone("neutral") }
    implicitHeight: 48
    implicitWidth: row.implicitWidth + 32
    radius: 12
    color: "transparent"
    border.width: 1.5
    border.color: Qt.rgba(n.r, n.g, n.b, 0.4)
    opacity: hasAction ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: label
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        KitIcon { visible: btn.icon.length > 0; width: 20; height: 20; name: btn.icon; color: btn.n; anchors.verticalCenter: parent.verticalCenter }
        Text { text: btn.label; color: btn.n; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold; elide: Text.ElideRight; anchors.verticalCenter: parent.verticalCenter }
    }
    MouseArea { anchors.fill: parent; enabled: btn.hasAction; onClicked: btn.clicked() }
}
