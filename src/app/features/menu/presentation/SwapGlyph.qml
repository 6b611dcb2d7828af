import QtQuick
import QtQuick.Shapes

// Two opposed arrows: switch between letters and categories.
Shape {
    id: glyph
    property color color: "black"
    width: 16; height: 16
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
