import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Velmora

// A small header chip: solid once its value is set, dashed while nothing is.
Item {
    id: chip
    property string icon
    property string value
    property string trailing
    property string label
    property bool active: false
    signal tapped()
    readonly property color ink: PosNavColors.text
    implicitHeight: 44
    implicitWidth: Math.max(44, row.implicitWidth + 20)
    Accessible.role: Accessible.Button
    Accessible.name: value.length > 0 ? label + ": " + value : label
    ToolTip.text: label
    ToolTip.visible: area.containsMouse
    ToolTip.delay: 600

    Rectangle {
        anchors.fill: parent
        visible: chip.active
        radius: 12
        color: Qt.rgba(chip.ink.r, chip.ink.g, chip.ink.b, 0.08)
        border.width: 1.5
        border.color: chip.ink
    }
    // The dashed outline: dashes of 6 with gaps of 4 along the rounded edge.
    // Qt 6.4's software Shape keeps the node it drew last; taken out of its
    // window and put back (a closed popup opened again), it may be given a new
    // node at the old one's address and fill a list that new node lacks. A
    // Shape made anew each time it is in a window has no old node.
    Loader {
        anchors.fill: parent
        active: Window.window !== null
        sourceComponent: Shape {
            objectName: "compact-chip-dashed"
            visible: !chip.active
            antialiasing: true
            readonly property real r: 12
            readonly property real w: width - 1.5
            readonly property real h: height - 1.5
            ShapePath {
                strokeColor: Qt.rgba(chip.ink.r, chip.ink.g, chip.ink.b, 0.55)
                strokeWidth: 1.5
                fillColor: "transparent"
                strokeStyle: ShapePath.DashLine
                dashPattern: [4, 2.6667]
                startX: 0.75 + 12; startY: 0.75
                PathLine { x: 0.75 + chip.width - 1.5 - 12; y: 0.75 }
                PathArc { x: 0.75 + chip.width - 1.5; y: 0.75 + 12; radiusX: 12; radiusY: 12 }
                PathLine { x: 0.75 + chip.width - 1.5; y: 0.75 + chip.height - 1.5 - 12 }
                PathArc { x: 0.75 + chip.width - 1.5 - 12; y: 0.75 + chip.height - 1.5; radiusX: 12; radiusY: 12 }
                PathLine { x: 0.75 + 12; y: 0.75 + chip.height - 1.5 }
                PathArc { x: 0.75; y: 0.75 + chip.height - 1.5 - 12; radiusX: 12; radiusY: 12 }
                PathLine { x: 0.75; y: 0.75 + 12 }
                PathArc { x: 0.75 + 12; y: 0.75; radiusX: 12; radiusY: 12 }
            }
        }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        CartGlyph { width: 20; height: 20; name: chip.icon; color: chip.ink; anchors.verticalCenter: parent.verticalCenter }
        Text {
            visible: chip.value.length > 0
            width: Math.min(implicitWidth, 72)
            anchors.verticalCenter: parent.verticalCenter
            text: chip.value
            elide: Text.ElideRight
            maximumLineCount: 1
            color: chip.ink
            font.pixelSize: 13; font.weight: Font.Medium
        }
        CartGlyph { visible: chip.trailing.length > 0; width: 20; height: 20; name: chip.trailing; color: chip.ink; anchors.verticalCenter: parent.verticalCenter }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: chip.tapped()
    }
}
