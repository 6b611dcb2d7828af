import QtQuick
import QtQuick.Shapes
import Velmora

// The cart views' line icons, drawn on a 24 grid in one colour.
Item {
    id: glyph
    property string name
    property color color: PosNavColors.text
    property bool mirrored: false
    property real strokeWidth: 2
    implicitWidth: 24
    implicitHeight: 24

    readonly property var paths: ({
        "delete": "M5 7h14 M10 7V4h4v3 M7 7l1 13h8l1-13 M10 11v6 M14 11v6",
        "add": "M12 5v14 M5 12h14",
        "remove": "M5 12h14",
        "more_horiz": "M5 11.5a0.5 0.5 0 1 0 0.01 0z M12 11.5a0.5 0.5 0 1 0 0.01 0z M19 11.5a0.5 0.5 0 1 0 0.01 0z",
        "payments": "M3 7h18v10H3z M12 9.5a2.5 2.5 0 1 0 0.01 0z M6 10v4 M18 10v4",
        "delivery": "M3 7h10v8H3z M13 10h4l3 3v2h-7 M7 17a1.5 1.5 0 1 0 0.01 0z M17 17a1.5 1.5 0 1 0 0.01 0z",
        "cart": "M3 4h2l2.5 11h10L20 7H7 M9 19a1 1 0 1 0 0.01 0z M17 19a1 1 0 1 0 0.01 0z",
        "note": "M5 4h10l4 4v12H5z M8 12h8 M8 16h5",
        "offer": "M3 12V4h8l10 10l-8 8z M7.5 7a0.5 0.5 0 1 0 0.01 0z",
        "pause": "M9 5v14 M15 5v14",
        "table": "M3 9h18 M6 9v10 M18 9v10 M12 9V5",
        "person_add": "M10 4a4 4 0 1 0 0.01 0z M3 20c0-4 3-6 7-6s7 2 7 6 M19 8v6 M16 11h6",
        "expand_more": "M6 9l6 6l6-6",
        "expand_less": "M6 15l6-6l6 6",
        "undo": "M9 14L4 9l5-5 M4 9h11a5 5 0 0 1 0 10h-4",
        "restaurant": "M7 3v18 M4 3v5a3 3 0 0 0 6 0V3 M17 3c-2 0-3 3-3 7h3v11",
        "price": "M3 12V4h8l10 10l-8 8z M7.5 7a0.5 0.5 0 1 0 0.01 0z M11 13h5",
        "arrow_back": "M20 12H5 M11 6l-6 6l6 6",
        "eye_off": "M2 12s4-7 10-7s10 7 10 7s-4 7-10 7S2 12 2 12z M12 9a3 3 0 1 0 0.01 0z M3 3L21 21"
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
            transform: Scale { origin.x: 12; xScale: glyph.mirrored ? -1 : 1 }
            ShapePath {
                strokeColor: glyph.color
                strokeWidth: glyph.strokeWidth
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                PathSvg { path: glyph.paths[glyph.name] || "" }
            }
        }
    }
}
