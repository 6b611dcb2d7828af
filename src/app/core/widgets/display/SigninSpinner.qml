import QtQuick
import QtQuick.Shapes
import Velmora

// A small progress ring (a three-quarter arc turning).
Item {
    id: ring
    property color color: "white"
    property real stroke: 2.4
    implicitWidth: 22
    implicitHeight: 22
    // Qt 6.4's software Shape keeps the node it drew last; taken out of its
    // window and put back (a closed popup opened again), it may be given a new
    // node at the old one's address and fill a list that new node lacks. A
    // Shape made anew each time it is in a window has no old node.
    Loader {
        anchors.fill: parent
        active: Window.window !== null
        sourceComponent: Shape {
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                strokeColor: ring.color
                strokeWidth: ring.stroke
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: ring.width / 2; centerY: ring.height / 2
                    radiusX: ring.width / 2 - ring.stroke; radiusY: ring.height / 2 - ring.stroke
                    startAngle: 0; sweepAngle: 270
                }
            }
            RotationAnimator on rotation { from: 0; to: 360; duration: 900; loops: Animation.Infinite; running: ring.visible }
        }
    }
}
