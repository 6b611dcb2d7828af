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
    Shape {
        anchors.fill: parent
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
