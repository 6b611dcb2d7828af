import QtQuick
import QtQuick.Controls
import QtMultimedia
import Velmora

// One barcode read with the device camera, a bottom sheet: the title and
// close button over the camera's picture, 70 % of the window's height. The
// first readable code with digits closes it; on a till without a camera it
// says so.
VoSheet {
    id: sheet
    objectName: "camera-scan-sheet"
    property QtObject reply
    property var model
    readonly property var vm: model
    onFinished: function(value) { if (reply) reply.take(value === undefined ? null : value) }
    onOpened: if (vm && vm.cameraAvailable && vm.source && preview.item) vm.source.attachPreview(preview.item)

    Connections {
        target: sheet.vm
        function onCloseRequested() { sheet.closeWith(true) }
    }

    Item {
        objectName: "camera-scan-body"
        width: sheet.width
        height: (sheet.parent ? sheet.parent.height : 600) * 0.7
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Item {
            id: top
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            height: 40
            Text {
                objectName: "camera-scan-title"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.vm ? sheet.vm.title : ""
                color: VoDialogKit.colors.title
                font.pixelSize: 16
                font.weight: Font.Medium
            }
            ToolButton {
                objectName: "camera-scan-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                onClicked: sheet.closeWith(undefined)
            }
        }
        Rectangle {
            anchors.top: top.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            radius: 12
            clip: true
            color: "#0B1530"
            // A video output starts the media back end and its video sink; a
            // till with no camera has no picture to show, so it makes none.
            Loader {
                id: preview
                anchors.fill: parent
                active: !!sheet.vm && sheet.vm.cameraAvailable
                sourceComponent: VideoOutput { fillMode: VideoOutput.PreserveAspectCrop }
            }
            Text {
                objectName: "camera-scan-none"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: !(sheet.vm && sheet.vm.cameraAvailable)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: sheet.vm ? sheet.vm.noCameraText : ""
                color: "white"
                font.pixelSize: 16
            }
        }
    }
}
