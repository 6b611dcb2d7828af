import QtQuick
import Velmora

// A device's square tile: its icon (or the brand mark) on a 9 % tint.
Rectangle {
    id: tile
    property string icon: ""
    property bool chefHat: false
    property color tint: PosNavColors.text
    width: 52; height: 52; radius: 14
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.09)
    VelmoraChefHat {
        visible: tile.chefHat
        anchors.centerIn: parent
        size: 26; width: 26; height: 26
        color: tile.tint
    }
    KitIcon {
        anchors.centerIn: parent
        width: 26; height: 26
        visible: !tile.chefHat && tile.icon.length > 0
        name: tile.icon
        color: tile.tint
    }
}
