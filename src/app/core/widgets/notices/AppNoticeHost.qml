import QtQuick

// The app-wide host of the in-app notices, inset 16 from the left and right edges.
// Small form: it hosts its content and adds nothing yet.
Item {
    id: host
    objectName: "appNoticeHost"
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
}
