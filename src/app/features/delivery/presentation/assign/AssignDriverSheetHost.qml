import QtQuick
import Velmora

// Over every page: the assign-driver sheet the delivery till has open.
Item {
    id: host
    anchors.fill: parent
    readonly property var till: DeliveryTill
    Loader {
        active: !!host.till && !!host.till.sheet
        sourceComponent: AssignDriverSheetView {
            parent: host
            model: host.till.sheet
        }
    }
}
