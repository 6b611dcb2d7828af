import QtQuick
import Velmora

// Lays the new-order banner across the top of every page while orders wait
// for the till (`banner`: the till's NewOrderBanner, or none). Only the
// banner area follows the alert queue; the pages under it are left alone.
// A banner that comes, goes or is replaced by the next order's grows from
// or shrinks to the top edge in 220 ms.
Item {
    id: host
    objectName: "newOrderAlertHost"
    default property alias content: holder.data
    property QtObject banner: null
    readonly property bool showing: banner !== null && banner.visible
    readonly property string shownId: showing ? banner.orderId : ""

    Item {
        id: holder
        anchors.fill: parent
    }

    Item {
        id: area
        objectName: "newOrderAlertArea"
        z: 10
        anchors { top: parent.top; left: parent.left; right: parent.right }
        clip: true
        height: stack.implicitHeight
        Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        // One banner per shown order: another order's banner is made anew.
        Column {
            id: stack
            width: parent.width
            anchors.bottom: parent.bottom
            Repeater {
                model: host.showing ? [host.shownId] : []
                delegate: NewOrderBannerView {
                    required property string modelData
                    objectName: "new-order-banner-" + modelData
                    width: stack.width
                    banner: host.banner
                }
            }
        }
    }
}
