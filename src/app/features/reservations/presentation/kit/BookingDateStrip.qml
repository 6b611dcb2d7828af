import QtQuick
import Velmora

// A sideways strip of days from today: cell i is today plus i days, keyed
// `keyPrefix` + "." + i; the selected day's cell is marked.
ListView {
    id: strip
    property int dayCount: 14
    property var selectedDay
    property string keyPrefix
    signal daySelected(var day)
    height: 64
    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    LayoutMirroring.enabled: Tr.isRtl

    BookingDays {
        id: days
        count: strip.dayCount
        selected: strip.selectedDay
    }
    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { days.relabel() }
    }
    model: days.cells
    delegate: Rectangle {
        id: cell
        required property int cellIndex
        required property string label
        required property bool selected
        objectName: strip.keyPrefix + "." + cellIndex
        width: 92; height: 56
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        radius: 12
        readonly property color primary: AppTokens.brand
        color: selected ? Qt.rgba(primary.r, primary.g, primary.b, 0.12) : "transparent"
        border.width: selected ? 2 : 1
        border.color: selected ? primary : "#E2E8F0"
        Accessible.role: Accessible.Button
        Accessible.name: label
        Text {
            anchors.centerIn: parent
            text: cell.label
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 13; font.weight: cell.selected ? Font.Bold : Font.Medium
        }
        MouseArea { anchors.fill: parent; onClicked: strip.daySelected(days.dayAt(cell.cellIndex)) }
    }
}
