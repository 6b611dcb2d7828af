import QtQuick
import Velmora

// Shows the accept order sheet whenever the till's host puts one up (the
// banner's Accept, an order card's approve). Placed once over the pages.
Item {
    id: hostView
    anchors.fill: parent
    property AcceptOrderSheetHost host

    Loader {
        anchors.fill: parent
        active: hostView.host !== null && hostView.host.current !== null
        sourceComponent: AcceptOrderSheetView {
            parent: hostView
            sheet: hostView.host.current
            Component.onCompleted: open()
        }
    }
}
