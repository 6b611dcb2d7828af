import QtQuick
import Velmora

// Shows the manager approval dialog whenever a flow asks the host for an
// approval. Placed once over the app's pages, with the till's host.
Item {
    id: hostView
    anchors.fill: parent
    property ManagerApprovalHost host

    Loader {
        anchors.fill: parent
        active: hostView.host !== null && hostView.host.current !== null
        sourceComponent: ManagerApprovalDialog {
            parent: hostView
            approval: hostView.host.current
            Component.onCompleted: open()
        }
    }
}
