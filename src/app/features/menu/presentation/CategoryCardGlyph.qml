import QtQuick
import Velmora

// The small icons of a category card, drawn in its colour: "apps" (a grid
// of four, the All card), "category" (a category outline) and "box" (a
// product box beside a count).
Item {
    id: glyph
    property string kind: "category"
    property color color: "black"
    width: 12; height: 12
    Repeater {
        model: glyph.kind === "apps" ? 4 : 0
        Rectangle {
            required property int index
            x: (index % 2) * glyph.width * 0.56
            y: Math.floor(index / 2) * glyph.height * 0.56
            width: glyph.width * 0.44; height: width; radius: 1.5
            color: glyph.color
        }
    }
    // A category: a tag with a hole.
    Rectangle {
        visible: glyph.kind === "category"
        anchors.fill: parent
        anchors.margins: 1
        radius: 2.5
        color: "transparent"
        border.width: 1.4
        border.color: glyph.color
        Rectangle { x: parent.width * 0.25; y: parent.height * 0.25; width: 2.6; height: 2.6; radius: 1.3; color: glyph.color }
    }
    // A box: its outline and lid line.
    Rectangle {
        visible: glyph.kind === "box"
        anchors.fill: parent
        anchors.margins: 1
        radius: 1.5
        color: "transparent"
        border.width: 1.3
        border.color: glyph.color
        Rectangle { y: parent.height * 0.35; width: parent.width; height: 1.3; color: glyph.color }
    }
}
