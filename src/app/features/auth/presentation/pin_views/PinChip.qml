import QtQuick
import Velmora

// A selectable pill with an icon; greyed and inert when disabled.
Rectangle {
    id: chip
    property string label
    property string icon
    property bool selected: false
    property bool ltrLabel: false
    signal tapped()

    implicitHeight: 44
    implicitWidth: content.implicitWidth + 28
    radius: height / 2
    opacity: enabled ? 1.0 : 0.45
    color: selected ? AppTokens.brand : AppTokens.surface
    border.width: 1
    border.color: selected ? AppTokens.brand : AppTokens.border
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checked: selected

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        PinViewIcon {
            visible: chip.icon !== ""
            width: 18; height: 18
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icon
            color: chip.selected ? AppTokens.surface : AppTokens.inkMuted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.ltrLabel ? "\u2066" + chip.label + "\u2069" : chip.label
            color: chip.selected ? AppTokens.surface : AppTokens.ink
            font.family: Typography.bodyMd.font.family
            font.pixelSize: 14
            font.weight: chip.selected ? Font.Bold : Font.Medium
        }
    }
    MouseArea { anchors.fill: parent; enabled: chip.enabled; onClicked: chip.tapped() }
}
