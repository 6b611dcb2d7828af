import QtQuick
import Velmora

// Stand-in until the section panel lands: a rounded frame around its content.
Rectangle {
    id: panel
    default property alias content: inner.data
    property color fill: AppTokens.surface
    property real padding: 0
    color: fill
    radius: 12
    clip: true
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: panel.padding
    }
}
