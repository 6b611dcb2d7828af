import QtQuick

// The first screen until the start-up sequence takes over.
Rectangle {
    id: root
    objectName: "appRoot"
    color: "#0E4D64"

    Column {
        anchors.centerIn: parent
        spacing: 16

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "فيلمورا كاشير"
            color: "#FFFFFF"
            font.pixelSize: 56
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Velmora POS"
            color: "#CFE8EF"
            font.pixelSize: 32
        }
    }
}
