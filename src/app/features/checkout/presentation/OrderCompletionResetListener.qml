import QtQuick

// Resets the order context after a placed, saved-offline or practice order.
// Small form: it hosts its content and adds nothing yet.
Item {
    id: host
    objectName: "orderCompletionResetListener"
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
}
