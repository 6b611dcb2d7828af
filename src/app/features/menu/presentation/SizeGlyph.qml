import QtQuick

// The card size's icon: nested squares from the bottom left up to the
// current size, the current one filled, the smaller ones outlined faintly.
Item {
    id: glyph
    property int size: 1
    property color color: "black"
    width: 16; height: 16
    LayoutMirroring.enabled: false
    Repeater {
        model: glyph.size + 1
        Rectangle {
            readonly property real side: (0.42 + 0.29 * index) * glyph.width
            readonly property bool current: index === glyph.size
            z: -index
            x: 0; y: glyph.width - side
            width: side; height: side; radius: 2
            color: current ? glyph.color : "transparent"
            border.width: current ? 0 : 1.2
            border.color: Qt.rgba(glyph.color.r, glyph.color.g, glyph.color.b, 0.45)
        }
    }
}
