import QtQuick
import Velmora

// A red notice of the accept sheet: its own errors and the warning that an
// order still paying online cannot be accepted yet.
Rectangle {
    id: notice
    property string message
    implicitHeight: row.implicitHeight + 16
    radius: 10
    color: Qt.rgba(0.937, 0.267, 0.267, 0.08)
    border.color: Qt.rgba(0.937, 0.267, 0.267, 0.4)
    Row {
        id: row
        x: 8; y: 8
        width: parent.width - 16
        spacing: 8
        KitIcon { width: 20; height: 20; name: "info"; color: "#EF4444" }
        Text {
            width: parent.width - 28
            wrapMode: Text.Wrap
            text: notice.message
            color: "#EF4444"
            font.family: "Cairo"; font.pixelSize: 14
        }
    }
}
