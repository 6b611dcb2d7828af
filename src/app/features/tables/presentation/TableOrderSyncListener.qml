import QtQuick

// Keeps the table order in step with the back end.
// Small form: it hosts its content and adds nothing yet.
Item {
    id: host
    objectName: "tableOrderSyncListener"
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
}
