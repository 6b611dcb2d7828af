import QtQuick
import Velmora.Core

// A page whose screen is still to come: its title and its location.
Rectangle {
    id: page
    property string pageName
    property string titleKey
    property string subtitle
    readonly property string title: Tr.t(titleKey)

    objectName: "page." + pageName
    color: AppTokens.canvas

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            objectName: "page.title"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.title
            color: AppTokens.ink
            font.family: "Cairo"
            font.pixelSize: 32
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.subtitle !== ""
            text: page.subtitle
            color: AppTokens.inkMuted
            font.family: "Cairo"
            font.pixelSize: 18
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppRouter.location
            color: AppTokens.muted
            font.family: "Inter"
            font.pixelSize: 14
            LayoutMirroring.enabled: false
        }
    }
}
