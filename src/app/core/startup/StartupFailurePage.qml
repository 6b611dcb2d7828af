import QtQuick
import Velmora.Core

// Shown instead of an empty window when a start-up step failed: what went
// wrong and a way to try again.
Rectangle {
    id: page
    objectName: "startup.failure"
    color: "#0B2265"
    // The root of the UI whose start-up failed (AppRoot).
    property QtObject appRoot: null

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 20

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t("startup.failedTitle")
            color: "#FFFFFF"
            font.family: "Cairo"
            font.pixelSize: 28
            font.bold: true
        }
        Text {
            objectName: "startup.failure.reason"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.appRoot ? page.appRoot.failureReason : ""
            color: "#D9FFFFFF"
            font.family: "Inter"
            font.pixelSize: 15
            LayoutMirroring.enabled: false
        }
        Rectangle {
            objectName: "startup.retry"
            anchors.horizontalCenter: parent.horizontalCenter
            width: retryLabel.implicitWidth + 48
            height: 52
            radius: 12
            color: "transparent"
            border.color: "#FFFFFF"
            border.width: 1.5
            Accessible.role: Accessible.Button
            Accessible.name: retryLabel.text

            Text {
                id: retryLabel
                anchors.centerIn: parent
                text: Tr.t("startup.retry")
                color: "#FFFFFF"
                font.family: "Cairo"
                font.pixelSize: 16
                font.bold: true
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (page.appRoot) page.appRoot.retryStartup()
            }
        }
    }
}
