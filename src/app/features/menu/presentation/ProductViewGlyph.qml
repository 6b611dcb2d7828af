import QtQuick

// The product view's icon: four squares (cards), three rows of a square and
// a bar (list, mirrored right to left), four thin bars (compact).
Item {
    id: glyph
    property int mode: 0
    property color color: "black"
    property bool rtl: false
    readonly property real w: width
    width: 18; height: 18
    LayoutMirroring.enabled: false
    Repeater {
        model: glyph.mode === 0 ? 4 : 0
        Rectangle {
            readonly property real a: 0.44 * glyph.w
            width: a; height: a; radius: 2; color: glyph.color
            x: index % 2 ? glyph.w - a : 0
            y: index > 1 ? glyph.w - a : 0
        }
    }
    Repeater {
        model: glyph.mode === 1 ? 3 : 0
        Item {
            readonly property real b: 0.3 * glyph.w
            y: [0, 0.35, 0.7][index] * glyph.w
            Rectangle { width: parent.b; height: parent.b; radius: 1.5; color: glyph.color; x: glyph.rtl ? glyph.w - parent.b : 0 }
            Rectangle {
                height: 0.4 * parent.b; radius: 1; color: glyph.color; y: 0.3 * parent.b
                x: glyph.rtl ? 0 : parent.b + 2
                width: glyph.w - parent.b - 2
            }
        }
    }
    Repeater {
        model: glyph.mode === 2 ? 4 : 0
        Rectangle { width: glyph.w; height: 2.5; radius: 1; color: glyph.color; y: [1, 5.5, 10, 14.5][index] }
    }
}
