import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velmora.Core

// The modal frame of the dialog family: the common barrier, 24 away from
// the window edges, closed by a barrier tap when dismissible. `finished`
// carries the value it was closed with (undefined when dismissed).
Popup {
    id: popup
    property bool dismissible: true
    property var result: undefined
    property bool done: false
    signal finished(var value)
    default property alias cardContent: holder.data

    modal: true
    dim: true
    closePolicy: dismissible ? (Popup.CloseOnPressOutside | Popup.CloseOnEscape) : Popup.NoAutoClose
    anchors.centerIn: parent
    margins: 24
    padding: 0
    background: Item {}
    Overlay.modal: Rectangle { color: VoDialogKit.barrierColor }

    // A page that opens its dialog while it is being built is not in a
    // window yet (the router puts it on screen afterwards), and a popup
    // refuses to open without one: the request then waits for the window.
    property bool openWhenInWindow: false
    function open() {
        if (popup.parent && popup.parent.Window.window) {
            popup.openWhenInWindow = false
            popup.visible = true
        } else {
            popup.openWhenInWindow = true
        }
    }
    Connections {
        target: popup.parent
        ignoreUnknownSignals: true
        function onWindowChanged(w) { if (w && popup.openWhenInWindow) Qt.callLater(popup.open) }
    }
    onParentChanged: if (popup.openWhenInWindow) Qt.callLater(popup.open)

    function closeWith(value) {
        if (popup.done) return
        popup.done = true
        popup.result = value
        popup.close()
        popup.finished(value)
    }
    onClosed: if (!popup.done) { popup.done = true; popup.finished(undefined) }
    // A dialog kept on its screen is asked again: each opening answers anew.
    onAboutToShow: { popup.done = false; popup.result = undefined }

    contentItem: Item {
        id: holder
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
