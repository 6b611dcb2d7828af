import QtQuick
import Velmora

// Stand-in until the cart split row lands: the navigation, the content and
// the cart side by side, the cart at a fixed share of the row.
Item {
    id: row
    property Component navigation
    property Component content
    property Component cart
    property real navigationWidth: 76
    property real gap: 12
    property bool showCart: true
    property bool payScreenShown: false

    readonly property real cartWidth: showCart ? Math.min(420, Math.max(320, width * 0.3)) : 0

    Loader {
        id: navLoader
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: row.navigationWidth
        sourceComponent: row.navigation
    }
    Loader {
        anchors.left: navLoader.right
        anchors.leftMargin: row.gap
        anchors.right: cartLoader.left
        anchors.rightMargin: row.showCart ? row.gap : 0
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        sourceComponent: row.content
    }
    Loader {
        id: cartLoader
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: row.cartWidth
        active: row.showCart
        sourceComponent: row.cart
    }
}
