import QtQuick
import QtQuick.Controls
import Velmora.Core

// Pull-to-refresh around a Flickable child: pulled past 64 at the top, it
// runs `refresh` (which calls done() when finished) and spins until then.
Item {
    id: root
    property Flickable flickable
    property bool refreshing: false
    signal refresh()
    function done() { refreshing = false }
    default property alias content: holder.data
    Item { id: holder; anchors.fill: parent }
    Connections {
        target: root.flickable
        function onDragEnded() {
            if (!root.refreshing && root.flickable.contentY < -64) { root.refreshing = true; root.refresh() }
        }
    }
    Rectangle {
        visible: root.refreshing
        width: 40; height: 40; radius: 20
        color: AppTokens.surface
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        BusyIndicator { anchors.centerIn: parent; width: 28; height: 28; running: root.refreshing; palette.dark: AppTokens.brand }
    }
}
