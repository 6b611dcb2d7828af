import QtQuick
import QtQuick.Controls
import Velmora

// The wizard's drawer step: which printer drives the drawer when there is a
// choice, the test pulse and, when the test says so, the drawer's other way.
Column {
    id: step
    property ConnectDeviceFlow flow: null
    readonly property color ink: ColorManager.inkOr("#FF0F1B3D")
    readonly property color muted: ColorManager.mutedOr("#5F6A87")
    readonly property color brand: ColorManager.blueMainColor
    function dt(key) { void Tr.revision; return DevUi.t(key, []) }
    readonly property bool busy: flow ? flow.busy : false
    readonly property bool ready: flow ? flow.drawerReady : false
    spacing: 12

    Text { width: parent.width; objectName: "connect-drawer-title"; text: step.dt("connect.drawer.title"); color: step.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold }
    Text { width: parent.width; text: step.dt("connect.drawer.sub"); wrapMode: Text.WordWrap; color: step.muted; font.family: "Cairo"; font.pixelSize: 14 }
    Text {
        visible: step.ready && step.flow.drawerChips.count > 0
        width: parent.width; text: step.dt("connect.drawer.which"); color: step.ink; font.family: "Cairo"; font.pixelSize: 16; font.bold: true
    }
    Flow {
        visible: step.ready
        width: parent.width
        spacing: 8
        Repeater {
            model: step.flow ? step.flow.drawerChips : null
            delegate: Rectangle {
                required property string key
                required property string label
                required property bool selected
                objectName: "connect-drawer-chip-" + (key.length > 0 ? key : "receipt")
                width: chipText.implicitWidth + 32; height: 40; radius: 20
                opacity: step.busy ? 0.5 : 1
                color: selected ? Qt.rgba(step.brand.r, step.brand.g, step.brand.b, 0.1) : "transparent"
                border.width: selected ? 2 : 1
                border.color: selected ? step.brand : ColorManager.borderOr("#E3E7EF")
                Text { id: chipText; anchors.centerIn: parent; text: label; color: step.ink; font.family: "Cairo"; font.pixelSize: 14; font.bold: selected }
                MouseArea { anchors.fill: parent; enabled: !step.busy; onClicked: step.flow.pickDrawerPrinter(key) }
            }
        }
    }
    PosPrimaryButton {
        objectName: "connect-drawer-test"
        visible: step.ready
        label: step.dt("connect.drawer.test"); icon: "inbox"
        hasAction: !step.busy
        onClicked: step.flow.testDrawer(false)
    }
    BusyIndicator { visible: step.busy; running: visible; width: 24; height: 24 }
    DevResultLine {
        objectName: "connect-drawer-result"
        visible: step.ready ? (step.flow && step.flow.hasResult) : true
        width: parent.width
        ok: step.ready && step.flow ? step.flow.resultOk : false
        text: step.ready ? (step.flow ? step.flow.resultText : "") : step.dt("connect.drawer.needReceipt")
    }
    PosSecondaryButton {
        objectName: "connect-drawer-other-way"
        visible: step.ready && !step.busy && step.flow && step.flow.drawerTryOther
        label: step.dt("hwHub.test.drawerTryOther")
        onClicked: step.flow.testDrawer(true)
    }
    PosPrimaryButton {
        objectName: "connect-drawer-to-printer"
        visible: !step.ready && step.flow && !step.busy
        label: step.dt("connect.drawer.connectReceipt"); icon: "print"
        onClicked: step.flow.choose("printer")
    }
}
