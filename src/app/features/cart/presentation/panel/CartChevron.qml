import QtQuick
import QtQuick.Shapes
import Velmora

// A small chevron, pointing left or (turned half a turn) right.
Item {
    id: chevron
    property bool pointsLeft: true
    property color color: PosNavColors.text
    width: 22
    height: 22
    rotation: pointsLeft ? 0 : 180
    Behavior on rotation {
        enabled: !(NavFeedback ? NavFeedback.reduceMotion() : false)
        NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
    }
    // Qt 6.4's software Shape keeps the node it drew last; taken out of its
    // window and put back (a closed popup opened again), it may be given a new
    // node at the old one's address and fill a list that new node lacks. A
    // Shape made anew each time it is in a window has no old node.
    Loader {
        anchors.fill: parent
        active: Window.window !== null
        sourceComponent: Shape {
            antialiasing: true
            ShapePath {
                strokeColor: chevron.color
                strokeWidth: 2.4
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: 0.60 * 22; startY: 0.28 * 22
                PathLine { x: 0.38 * 22; y: 0.50 * 22 }
                PathLine { x: 0.60 * 22; y: 0.72 * 22 }
            }
        }
    }
}
