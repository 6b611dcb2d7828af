import QtQuick
import QtQuick.Shapes
import Velmora

// The navigation's line icons, drawn on a 24 grid in one colour.
Item {
    id: glyph
    property string name
    property color color: PosNavColors.text
    property real strokeWidth: 2
    implicitWidth: 24
    implicitHeight: 24

    readonly property var paths: ({
        "lock": "M6 11h12v9H6z M8.5 11V8a3.5 3.5 0 0 1 7 0v3 M12 14.5v2.5",
        "swap": "M4 8h14 M14 4l4 4l-4 4 M20 16H6 M10 12l-4 4l4 4",
        "logout": "M10 4H5v16h5 M14 8l4 4l-4 4 M18 12H9",
        "info": "M12 3a9 9 0 1 0 0.01 0z M12 11v6 M12 7.5v0.5",
        "close": "M6 6l12 12 M18 6L6 18",
        "speaker": "M4 9h4l5-4v14l-5-4H4z M16 9a4 4 0 0 1 0 6 M18.5 6.5a7.5 7.5 0 0 1 0 11",
        "bell": "M6 16V11a6 6 0 0 1 12 0v5l2 2H4z M10 20a2 2 0 0 0 4 0",
        "mute_forever": "M12 3a9 9 0 1 0 0.01 0z M5.6 5.6l12.8 12.8",
        "restaurant": "M7 3v18 M4 3v5a3 3 0 0 0 6 0V3 M17 3c-2 0-3 3-3 7h3v11",
        "bag": "M5 8h14l-1 12H6z M9 8a3 3 0 0 1 6 0",
        "scooter": "M3 15h9l3-6h3 M15 9l3 6 M6 18a2 2 0 1 0 0.01 0z M18 18a2 2 0 1 0 0.01 0z M5 11h5",
        "chef": "M7 14a4 4 0 1 1 2-7.5a4 4 0 0 1 6 0a4 4 0 1 1 2 7.5v5H7z M7 17h10",
        "cart": "M3 4h2l2.5 11h10L20 7H7 M9 19a1 1 0 1 0 0.01 0z M17 19a1 1 0 1 0 0.01 0z",
        "cloud_off": "M7 18h10a4 4 0 0 0 1-7.9A6 6 0 0 0 7.2 8.5A4.5 4.5 0 0 0 7 18z M4 4l16 16",
        "cloud_upload": "M7 18h10a4 4 0 0 0 1-7.9A6 6 0 0 0 7.2 8.5A4.5 4.5 0 0 0 7 18z M12 16v-6 M9.5 12.5L12 10l2.5 2.5",
        "sync": "M5 12a7 7 0 0 1 12-5l2 2 M19 5v4h-4 M19 12a7 7 0 0 1-12 5l-2-2 M5 19v-4h4"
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
                strokeWidth: glyph.strokeWidth
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                PathSvg { path: glyph.paths[glyph.name] || "" }
            }
        }
    }
}
