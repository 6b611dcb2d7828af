import QtQuick
import Velmora.Core

// A reason chip: a pill with an icon and the label; selected in the button colour.
Rectangle {
    id: chip
    property string label
    property bool selected: false
    property string icon: "circle"
    signal tapped()
    readonly property var c: VoDialogKit.colors

    implicitHeight: Math.max(48, content.implicitHeight + 12)
    implicitWidth: content.implicitWidth + 32
    radius: height / 2
    color: selected ? c.button : c.field
    border.width: 1
    border.color: selected ? c.button : c.border
    Behavior on color { ColorAnimation { duration: 200 } }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checked: selected

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        KitIcon {
            width: 20; height: 20
            anchors.verticalCenter: parent.verticalCenter
            name: chip.selected ? "check_circle" : chip.icon
            color: chip.selected ? chip.c.onButton : chip.c.body
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            color: chip.selected ? chip.c.onButton : chip.c.title
            font.family: "Cairo"; font.pixelSize: 15
            font.weight: chip.selected ? Font.Bold : Font.Medium
        }
    }
    MouseArea { anchors.fill: parent; onClicked: chip.tapped() }
}
