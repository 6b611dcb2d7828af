import QtQuick
import Velmora

// Shows the receipt preview whenever one is opened. Placed once over the
// app's pages; each preview gets a dialog of its own.
Item {
    id: host
    anchors.fill: parent
    readonly property ReceiptPreviewState shown: ReceiptPreview ? ReceiptPreview.current : null
    onShownChanged: {
        loader.active = false
        loader.active = shown !== null
    }

    Loader {
        id: loader
        active: false
        sourceComponent: ReceiptPreviewDialog {
            parent: host
            preview: host.shown
        }
    }
}
