import QtQuick
import QtQuick.Controls
import Velmora

// The wizard's screen pairing: the address of the pairing page and the code
// to type there, counting down, until the new screen joins the branch.
Column {
    id: step
    property ConnectDeviceFlow flow: null
    readonly property color ink: ColorManager.inkOr("#FF0F1B3D")
    readonly property color muted: ColorManager.mutedOr("#5F6A87")
    function dt(key, args) { void Tr.revision; return DevUi.t(key, args === undefined ? [] : args) }
    readonly property bool board: flow ? flow.kind === "orderBoard" : false
    readonly property string kindTitle: step.dt(board ? "connect.screen.board" : "connect.screen.cfd")
    readonly property bool paired: flow ? flow.paired : false
    readonly property bool hasCode: flow ? flow.pairCode.length > 0 : false
    readonly property bool failed: flow ? flow.pairError.length > 0 : false
    spacing: 12

    Text { width: parent.width; objectName: "connect-screen-title"; text: step.paired ? step.dt("connect.screen.paired") : step.kindTitle; color: step.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold }
    Text {
        width: parent.width; wrapMode: Text.WordWrap; color: step.muted; font.family: "Cairo"; font.pixelSize: 14
        text: step.paired ? (step.flow.pairedName.length > 0 ? step.flow.pairedName : step.kindTitle) : step.dt("connect.screen.sub")
    }
    DevResultLine {
        objectName: "connect-screen-result"
        visible: step.paired || step.failed
        width: parent.width
        ok: step.paired
        text: step.paired ? step.dt(step.board ? "connect.screen.pairedBoard" : "connect.screen.pairedCfd") : (step.flow ? step.flow.pairError : "")
    }
    PosSecondaryButton {
        objectName: "connect-screen-try-again"
        visible: !step.paired && step.failed
        label: step.dt("connect.screen.tryAgain")
        onClicked: step.flow.newPairCode()
    }
    BusyIndicator { visible: !step.paired && !step.failed && !step.hasCode; running: visible; anchors.horizontalCenter: parent.horizontalCenter }
    Rectangle {
        visible: !step.paired && !step.failed && step.hasCode
        width: parent.width; height: codeColumn.implicitHeight + 40; radius: 16
        color: ColorManager.surfaceOr("#FFFFFF")
        border.width: 1; border.color: ColorManager.borderOr("#E3E7EF")
        Column {
            id: codeColumn
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            x: 20; y: 20; width: parent.width - 40
            spacing: 10
            Text { objectName: "connect-screen-address"; anchors.horizontalCenter: parent.horizontalCenter; text: step.flow ? step.flow.displayAddress : ""; color: step.ink; font.family: "Inter"; font.pixelSize: 18; font.bold: true }
            Text {
                objectName: "connect-screen-code"
                anchors.horizontalCenter: parent.horizontalCenter
                text: step.flow ? step.flow.pairCode : ""
                opacity: step.flow && step.flow.pairExpired ? 0.35 : 1
                color: step.ink; font.family: "Inter"; font.pixelSize: 56; font.weight: Font.ExtraBold
            }
        }
    }
    PosPrimaryButton {
        objectName: "connect-screen-new-code"
        visible: !step.paired && !step.failed && step.hasCode && step.flow.pairExpired
        label: step.dt("connect.screen.newCode")
        onClicked: step.flow.newPairCode()
    }
    Row {
        visible: !step.paired && !step.failed && step.hasCode && !step.flow.pairExpired
        spacing: 10
        BusyIndicator { running: parent.visible; width: 22; height: 22 }
        Text { objectName: "connect-screen-waiting"; anchors.verticalCenter: parent.verticalCenter; text: step.dt("connect.screen.waiting", [step.flow ? step.flow.pairRemaining : ""]); color: step.muted; font.family: "Cairo"; font.pixelSize: 14 }
    }
}
