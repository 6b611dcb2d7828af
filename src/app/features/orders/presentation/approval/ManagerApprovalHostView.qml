import QtQuick
import Velmora

// Shows the manager approval dialog whenever a flow asks for an approval
// (ManagerApprovalHost). Placed once over the app's pages.
Item {
    id: hostView
    anchors.fill: parent

    Loader {
        anchors.fill: parent
        active: ManagerApprovalHost.current !== null
        sourceComponent: ManagerApprovalDialog {
            parent: hostView
            approval: ManagerApprovalHost.current
            Component.onCompleted: open()
        }
    }
}
