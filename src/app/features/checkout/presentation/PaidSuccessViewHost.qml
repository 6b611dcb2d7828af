import QtQuick
import Velmora

// Shows the paid success view whenever a payment completion opens one.
// Placed once over the app's pages; each view gets a popup of its own.
Item {
    id: host
    anchors.fill: parent
    readonly property PaidSuccessState shown: PaidSuccess ? PaidSuccess.current : null
    onShownChanged: {
        loader.active = false
        loader.active = shown !== null
    }

    Loader {
        id: loader
        active: false
        sourceComponent: PaidSuccessView {
            parent: host
            paid: host.shown
        }
    }
}
