import QtQuick
import Velmora

// Shows the change-PIN dialog whenever the till's host holds one. Placed
// once over the app's pages.
Item {
    id: hostView
    anchors.fill: parent
    property ChangePinHost host

    Loader {
        anchors.fill: parent
        active: hostView.host !== null && hostView.host.current !== null
        sourceComponent: ChangePinDialog {
            parent: hostView
            dialog: hostView.host.current
            Component.onCompleted: open()
        }
    }
}
