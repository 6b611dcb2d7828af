import QtQuick
import Velmora

// A state in a rounded pill with a coloured dot.
Rectangle {
    id: pill
    property string label
    property color tint: "#5F6A87"
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.10)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Rectangle { width: 9; height: 9; radius: 4.5; color: pill.tint; anchors.verticalCenter: parent.verticalCenter }
        Text { text: pill.label; color: pill.tint; font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold }
    }
}
