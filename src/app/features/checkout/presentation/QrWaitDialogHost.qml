import QtQuick
import Velmora

// Shows the QR payment's wait whenever a QR sale opens one. Placed once
// over the app's pages; each wait gets a popup of its own.
Item {
    id: host
    anchors.fill: parent
    readonly property QrWaitDialog shown: QrWait ? QrWait.current : null
    onShownChanged: {
        loader.active = false
        loader.active = shown !== null
    }

    Loader {
        id: loader
        active: false
        sourceComponent: QrWaitPopup {
            parent: host
            model: host.shown
        }
    }
}
