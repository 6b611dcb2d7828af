import QtQuick

// Hosts the loading overlay that blocks a page while it works.
// Small form: it hosts its content and adds nothing yet.
Item {
    id: host
    objectName: "loadingOverlayHost"
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
}
