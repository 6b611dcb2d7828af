import QtQuick

// Shows the alert for incoming online orders above every page.
// Small form: it hosts its content and adds nothing yet.
Item {
    id: host
    objectName: "newOrderAlertHost"
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
}
