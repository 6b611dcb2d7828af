import QtQuick
import QtQuick.Controls
import Velmora

// The wizard's scale step: detect the scale on every port, read its weight,
// or set it up by hand. Every button waits while one of them runs.
Column {
    id: step
    property ConnectDeviceFlow flow: null
    readonly property color ink: ColorManager.inkOr("#FF0F1B3D")
    readonly property color muted: ColorManager.mutedOr("#5F6A87")
    function st(key) { void Tr.revision; return step.flow ? step.flow.scaleText(key) : "" }
    readonly property string fix: flow ? flow.scaleFix : "probe"
    readonly property bool busy: flow ? flow.busy : false
    readonly property var primaryIcons: ({ "probe": "search", "retry": "refresh", "settings": "tune", "read": "scale" })
    spacing: 12

    Text { width: parent.width; objectName: "connect-scale-title"; text: step.st("title"); color: step.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold }
    Text { width: parent.width; text: step.st("sub"); wrapMode: Text.WordWrap; color: step.muted; font.family: "Cairo"; font.pixelSize: 14 }
    Flow {
        width: parent.width
        spacing: 10
        PosPrimaryButton {
            objectName: "connect-scale-primary"
            label: step.st(step.fix)
            icon: step.primaryIcons[step.fix]
            hasAction: !step.busy
            onClicked: step.flow.scaleAction(step.fix)
        }
        PosSecondaryButton {
            objectName: "connect-scale-probe"
            visible: step.fix !== "probe" && step.fix !== "retry"
            label: step.st("probe"); icon: "search"
            hasAction: !step.busy
            onClicked: step.flow.scaleAction("probe")
        }
        PosSecondaryButton {
            objectName: "connect-scale-read"
            visible: step.flow && step.flow.scaleConfigured && step.fix !== "read"
            label: step.st("read"); icon: "scale"
            hasAction: !step.busy
            onClicked: step.flow.scaleAction("read")
        }
        PosSecondaryButton {
            objectName: "connect-scale-settings"
            visible: step.fix !== "settings"
            label: step.st("settings"); icon: "tune"
            hasAction: !step.busy
            onClicked: step.flow.scaleAction("settings")
        }
    }
    Row {
        visible: step.busy && step.flow && step.flow.scaleStatus.length > 0
        spacing: 10
        BusyIndicator { running: parent.visible; width: 24; height: 24 }
        Text { objectName: "connect-scale-status"; text: step.flow ? step.flow.scaleStatus : ""; color: step.muted; font.family: "Cairo"; font.pixelSize: 14; anchors.verticalCenter: parent.verticalCenter }
    }
    DevResultLine {
        objectName: "connect-scale-result"
        visible: step.flow && step.flow.hasResult
        width: parent.width
        ok: step.flow ? step.flow.resultOk : false
        text: step.flow ? step.flow.resultText : ""
    }
}
