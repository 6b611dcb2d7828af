import QtQuick

// Placed around the router: it shows its content unchanged. Keeping the cart
// in step with the table order (after each refresh, and on the table
// outcomes of placing an order) is the root's table order coordination.
Item {
    id: host
    objectName: "tableOrderSyncListener"
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
}
