import QtQuick
import Velmora

// Shows the split tender sheet whenever a payment opens one. Placed once
// over the app's pages; each sheet gets a popup of its own.
Item {
    id: host
    anchors.fill: parent
    readonly property SplitTenderSheetModel shown: SplitTender ? SplitTender.current : null
    onShownChanged: {
        loader.active = false
        loader.active = shown !== null
    }

    Loader {
        id: loader
        active: false
        sourceComponent: SplitTenderSheet {
            parent: host
            model: host.shown
        }
    }
}
