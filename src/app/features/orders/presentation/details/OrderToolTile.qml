import QtQuick
import Velmora

// One tile of the order details dialog's tool row: the icon (or the chef-hat
// mark) over its label, greyed and inert while it may not be used, in the
// danger colour for a destructive action.
Rectangle {
    id: tile
    property string text
    property string iconName
    property bool chefMark: false
    property bool active: true
    property bool dangerTone: false
    signal tapped()
    readonly property var c: VoDialogKit.colors
    readonly property color tone: !active ? "#94A3B8" : (dangerTone ? "#DC2626" : c.title)
    radius: 12
    color: "transparent"
    border.color: c.border; border.width: 1
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.ignored: false
    Column {
        anchors.centerIn: parent
        spacing: 2
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 21; height: 21
            KitIcon { visible: !tile.chefMark; anchors.fill: parent; name: tile.iconName; color: tile.tone }
            VelmoraChefHat { visible: tile.chefMark; size: 21; width: 21; height: 21; color: tile.tone }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, tile.width - 8)
            text: tile.text
            color: tile.tone
            font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
            fontSizeMode: Text.HorizontalFit; minimumPixelSize: 9
            elide: Text.ElideNone
        }
    }
    MouseArea { anchors.fill: parent; enabled: tile.active; onClicked: tile.tapped() }
}
