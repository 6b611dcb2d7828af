import QtQuick
import Velmora.Core

// A card surface with one shadow (black at 5 %, elevation/2 down, blur
// elevation × 2); tappable only with an action.
Item {
    id: card
    property real padding: 16
    property color color: AppTokens.surface
    property real elevation: 2
    property bool tappable: false
    default property alias content: inner.data
    signal tapped()
    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding
    // A soft shadow: a few widening translucent outlines.
    Repeater {
        model: card.elevation > 0 ? 3 : 0
        Rectangle {
            required property int index
            readonly property real grow: (index + 1) * card.elevation * 2 / 3
            x: -grow / 2; y: card.elevation / 2 - grow / 2
            width: card.width + grow; height: card.height + grow
            radius: 12 + grow / 2
            color: Qt.rgba(0, 0, 0, 0.05 / 3)
        }
    }
    Rectangle { anchors.fill: parent; radius: 12; color: card.color; clip: true
        Item { id: inner; anchors.fill: parent; anchors.margins: card.padding }
    }
    MouseArea { anchors.fill: parent; enabled: card.tappable; onClicked: card.tapped() }
}
