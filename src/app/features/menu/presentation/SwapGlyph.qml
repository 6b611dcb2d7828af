import QtQuick
import QtQuick.Shapes

// Two opposed arrows: switch between letters and categories.
Item {
    id: glyph
    property color color: "black"
    width: 16; height: 16

    // Qt 6.4's software Shape keeps the node it drew last; taken out of its
    // window and put back, it may be given a new node at the old one's
    // address and fill a list that new node lacks. A Shape made anew each
    // time it is in a window has no old node.
    Loader {
        anchors.fill: parent
        active: Window.window !== null
        sourceComponent: Shape {
            ShapePath {
                strokeColor: glyph.color; strokeWidth: 1.8; fillColor: "transparent"
                capStyle: ShapePath.RoundCap; joinStyle: ShapePath.RoundJoin
                startX: 0.12 * glyph.width; startY: 0.32 * glyph.height
                PathLine { x: 0.86 * glyph.width; y: 0.32 * glyph.height }
                PathMove { x: 0.66 * glyph.width; y: 0.14 * glyph.height }
                PathLine { x: 0.86 * glyph.width; y: 0.32 * glyph.height }
                PathLine { x: 0.66 * glyph.width; y: 0.5 * glyph.height }
                PathMove { x: 0.88 * glyph.width; y: 0.7 * glyph.height }
                PathLine { x: 0.14 * glyph.width; y: 0.7 * glyph.height }
                PathMove { x: 0.34 * glyph.width; y: 0.52 * glyph.height }
                PathLine { x: 0.14 * glyph.width; y: 0.7 * glyph.height }
                PathLine { x: 0.34 * glyph.width; y: 0.88 * glyph.height }
            }
        }
    }
}
