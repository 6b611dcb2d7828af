import QtQuick
import Velmora

// Shows the manager approval dialog whenever a flow asks the host for an
// approval. Placed once over the app's pages, with the till's host and the
// PIN pads' key feedback.
Item {
    id: hostView
    anchors.fill: parent
    property ManagerApprovalHost host
    property QtObject feedback: null

    Loader {
        anchors.fill: parent
        active: hostView.host !== null && hostView.host.current !== null
        sourceComponent: ManagerApprovalDialog {
            parent: hostView
            approval: hostView.host.current
            feedback: hostView.feedback
            Component.onCompleted: open()
        }
    }
}
