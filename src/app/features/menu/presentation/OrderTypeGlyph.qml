import QtQuick
import QtQuick.Shapes
import Velmora

// The order types' line icons, drawn on a 24 grid in one colour.
Item {
    id: glyph
    property string name
    property color color: "black"
    implicitWidth: 18
    implicitHeight: 18

    readonly property var paths: ({
        "restaurant": "M7 3v18 M4 3v5a3 3 0 0 0 6 0V3 M17 3c-2 0-3 3-3 7h3v11",
        "shopping_bag": "M5 8h14l-1 12H6z M9 8V6a3 3 0 0 1 6 0v2",
        "delivery": "M3 7h10v8H3z M13 10h4l3 3v2h-7 M7 17a1.5 1.5 0 1 0 0.01 0z M17 17a1.5 1.5 0 1 0 0.01 0z",
        "storefront": "M4 10v10h16V10 M3 5h18l1 5H2z M9 20v-6h6v6"
    })

    // Qt 6.4's software Shape keeps the node it drew last; taken out of its
    // window and put back (a closed popup opened again), it may be given a new
    // node at the old one's address and fill a list that new node lacks. A
    // Shape made anew each time it is in a window has no old node.
    Loader {
        anchors.centerIn: parent
        active: Window.window !== null
        sourceComponent: Shape {
            antialiasing: true
            width: 24
            height: 24
            scale: Math.min(glyph.width, glyph.height) / 24
            ShapePath {
                strokeColor: glyph.color
                strokeWidth: 2
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                PathSvg { path: glyph.paths[glyph.name] || "" }
            }
        }
    }
}
