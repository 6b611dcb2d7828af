import QtQuick

// A frame with a bar along its top edge, or along its end edge (where the
// rail stands) while the side is shown.
Item {
    id: glyph
    property bool side: false
    property bool rtl: false
    property color color: "black"
    width: 18; height: 18
    LayoutMirroring.enabled: false
    Rectangle {
        x: 1; y: 1; width: glyph.width - 2; height: glyph.width - 2; radius: 3
        color: "transparent"; border.width: 1.6; border.color: glyph.color
    }
    Rectangle {
        radius: 1.5; color: glyph.color
        x: glyph.side ? (glyph.rtl ? 3 : glyph.width - 8) : 3
        y: 3
        width: glyph.side ? 5 : glyph.width - 6
        height: glyph.side ? glyph.width - 6 : 4.5
    }
}
