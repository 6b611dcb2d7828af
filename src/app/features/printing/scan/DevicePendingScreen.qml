import QtQuick
import QtQuick.Controls
import Velmora

// Covers the whole main screen while the back end says this device waits
// for a manager's approval. "Try again" only sends the heartbeat: the cover
// goes by itself once a store request is answered again.
Rectangle {
    id: root
    objectName: "device-pending-screen"
    property DevicePendingCover cover: null
    color: ScreenTheme.dark ? ColorManager.navyColor : "#F4F6FB"

    // Nothing under the cover takes a press.
    MouseArea { anchors.fill: parent; hoverEnabled: true }

    Column {
        anchors.centerIn: parent
        width: Math.min(520, root.width - 48)
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64; height: 64; radius: 18
            color: Qt.rgba(ColorManager.blueMainColor.r, ColorManager.blueMainColor.g, ColorManager.blueMainColor.b, 0.10)
            KitIcon { anchors.centerIn: parent; width: 32; height: 32; name: "device_hub"; color: ColorManager.blueMainColor }
        }
        Text {
            width: parent.width
            text: root.cover ? root.cover.title : ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: PosNavColors.text
            font.family: "Cairo"
            font.pixelSize: 24
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
        }
        Text {
            width: parent.width
            text: root.cover ? root.cover.explanation : ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "#5F6A87"
            font.family: "Cairo"
            font.pixelSize: 15
        }
        Rectangle {
            id: retry
            objectName: "device-pending-retry"
            readonly property bool busy: root.cover ? root.cover.busy : false
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.max(160, retryText.implicitWidth + 48)
            height: 48
            radius: 12
            color: ColorManager.blueMainColor
            opacity: busy ? 0.7 : 1
            Accessible.role: Accessible.Button
            Accessible.name: retryText.text
            Text {
                id: retryText
                anchors.centerIn: parent
                visible: !retry.busy
                text: root.cover ? root.cover.retryLabel : ""
                color: "white"
                font.family: "Cairo"
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: retry.busy
                running: visible
                width: 18; height: 18
            }
            MouseArea {
                anchors.fill: parent
                enabled: !retry.busy
                onClicked: if (root.cover) root.cover.retry()
            }
        }
    }
}
