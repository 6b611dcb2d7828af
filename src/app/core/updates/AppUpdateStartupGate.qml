import QtQuick
import QtQuick.Controls
import Velmora.Core

// A link of the root's wrapper chain: runs the update check after the first
// frame and on every return to the foreground, shows the update banner over
// the page, and lays the update-required screen over everything once it is
// due. The wrapped page is the gate's child.
Item {
    id: gate
    objectName: "appUpdateStartupGate"
    default property alias content: holder.data
    property alias controller: controller
    property alias cubit: controller.cubit
    // The root's update-required screen (UpdateRequired), which the view
    // that places the gate gives; it lays it over everything once shown.
    property alias updateRequired: controller.updateRequired
    readonly property bool requiredShown: controller.updateRequired ? controller.updateRequired.shown : false

    AppUpdateGateController {
        id: controller
        active: gate.visible
    }

    Item {
        id: holder
        anchors.fill: parent
        // Nothing under the blocking screen takes focus or input.
        enabled: !gate.requiredShown
    }

    Rectangle {
        id: banner
        objectName: "appUpdate.banner"
        visible: controller.bannerVisible && !gate.requiredShown
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: visible ? row.implicitHeight + 16 : 0
        color: ColorManager.surfaceColor
        border.color: ColorManager.layoutPanelBorder
        z: 900

        Row {
            id: row
            anchors { fill: parent; margins: 8 }
            spacing: 8
            layoutDirection: I18n.isRtl ? Qt.RightToLeft : Qt.LeftToRight
            Text {
                objectName: "appUpdate.bannerMessage"
                width: row.width - (action.visible ? action.width + 8 : 0) - closeButton.width - 8
                anchors.verticalCenter: parent.verticalCenter
                text: controller.bannerMessage
                color: ColorManager.inkColor
                wrapMode: Text.WordWrap
            }
            Button {
                id: action
                objectName: "appUpdate.bannerAction"
                visible: controller.bannerActionLabel.length > 0
                text: controller.bannerActionLabel
                onClicked: controller.pressBannerAction()
            }
            Button {
                id: closeButton
                objectName: "appUpdate.bannerClose"
                text: controller.closeLabel
                onClicked: controller.closeBanner()
            }
        }
    }

    Loader {
        id: blocking
        objectName: "appUpdate.requiredLoader"
        anchors.fill: parent
        z: 1000
        active: gate.requiredShown
        focus: active
        sourceComponent: UpdateRequiredScreen {
            anchors.fill: parent
            updateRequired: controller.updateRequired
        }
        onLoaded: item.forceActiveFocus()
    }

    // The first check waits for the first drawn frame.
    Connections {
        target: gate.Window.window
        ignoreUnknownSignals: true
        function onFrameSwapped() {
            if (!gate.firstFrameSeen) {
                gate.firstFrameSeen = true
                Qt.callLater(controller.firstFrameShown)
            }
        }
    }
    property bool firstFrameSeen: false
}
