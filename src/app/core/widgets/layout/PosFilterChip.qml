import QtQuick
import Velmora.Core

// A selectable filter chip.
Rectangle {
    id: chip
    property string label
    property bool selected: false
    signal clicked()
    readonly property var c: VoDialogKit.colors
    readonly property color n: { c; return VoDialogKit.tone("neutral") }
    implicitHeight: 44
    implicitWidth: t.implicitWidth + 32
    radius: 12
    color: selected ? c.button : c.surface
    border.width: 1
    border.color: selected ? c.button : Qt.rgba(n.r, n.g, n.b, 0.25)
    Accessible.role: Accessible.Button
    Accessible.name: label
    Text { id: t; anchors.centerIn: parent; text: chip.label; color: chip.selected ? chip.c.onButton : chip.n; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold }
    MouseArea { anchors.fill: parent; onClicked: chip.clicked() }
}
