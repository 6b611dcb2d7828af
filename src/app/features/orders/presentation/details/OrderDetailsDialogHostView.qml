import QtQuick
import Velmora

// Shows the order details dialog whenever the till's host puts one up (the
// new-order banner's Details, …). Placed once over the pages.
Item {
    id: hostView
    anchors.fill: parent
    property QtObject host: null

    Loader {
        anchors.fill: parent
        active: hostView.host !== null && hostView.host.current !== null
        sourceComponent: OrderDetailsDialogView {
            parent: hostView
            dialog: hostView.host.current
            onCloseAsked: hostView.host.closeCurrent()
            Component.onCompleted: open()
        }
    }
}
