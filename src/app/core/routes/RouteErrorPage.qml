import QtQuick
import QtQuick.Controls
import Velmora.Core

// Shown for a location that matches no route: a spinner for one frame, then
// the router goes on to the initial location.
Rectangle {
    id: page
    property int routeEntryId: 0
    property bool leaving: false

    objectName: "page.RouteErrorPage"
    color: "#FFFFFF"

    BusyIndicator {
        anchors.centerIn: parent
        running: true
    }

    Connections {
        target: page.Window.window
        enabled: !page.leaving
        function onFrameSwapped() {
            page.leaving = true
            // Not from inside the frame's own signal: the page goes away.
            Qt.callLater(AppRouter.leaveErrorPage, page.routeEntryId)
        }
    }
}
