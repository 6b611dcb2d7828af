import QtQuick
import Velmora

// A read-only tile of one figure: its label above the view that shows the
// figure (a MinorMoneyText or a plain number), given as the tile's child.
// `emphasize` tints it with the theme's colour.
Rectangle {
    id: tile
    property string label
    property bool emphasize: false
    default property alias value: valueSlot.data
    readonly property color muted: ColorManager.mutedOr("#475569")
    implicitWidth: Math.max(labelText.implicitWidth, valueSlot.implicitWidth) + 28
    implicitHeight: column.implicitHeight + 20
    radius: 12
    border.width: 1
    border.color: ColorManager.layoutPanelBorder
    color: emphasize ? Qt.rgba(ColorManager.blueMainColor.r, ColorManager.blueMainColor.g, ColorManager.blueMainColor.b, 0.08)
                     : "white"
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 14; rightMargin: 14; topMargin: 10 }
        spacing: 4
        Text {
            id: labelText
            objectName: tile.objectName.length ? tile.objectName + ".label" : ""
            width: parent.width
            text: tile.label
            color: tile.muted
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.family: "Cairo"; font.pixelSize: 11; font.weight: Font.Medium
        }
        // A row, so that the figure stands at the start edge: on the right
        // in Arabic, under its label.
        Row {
            id: valueSlot
            width: parent.width
        }
    }
}
