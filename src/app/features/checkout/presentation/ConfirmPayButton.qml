import QtQuick
import QtQuick.Controls
import Velmora

// The large confirm button of the pay pages: filled in the theme's pay
// colour, faded and inert without an action, a spinner alone while busy
// (and disabled then: a sale being placed is confirmed once), else the
// label on one line and, when given, its key hint after it.
Item {
    id: button
    objectName: "confirm-pay-button"
    property string label
    // The action; without one the button is drawn disabled.
    property var action: null
    property bool busy: false
    property string keyHint
    readonly property bool actionable: typeof action === "function" && !busy
    enabled: actionable
    implicitHeight: 72
    implicitWidth: 280
    opacity: typeof action === "function" ? 1 : 0.35
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: ColorManager.payFill
    }
    BusyIndicator {
        objectName: "confirm-pay-busy"
        anchors.centerIn: parent
        visible: button.busy
        running: button.busy
        width: 24
        height: 24
    }
    Row {
        anchors.centerIn: parent
        visible: !button.busy
        spacing: 10
        Text {
            objectName: "confirm-pay-label"
            width: Math.min(implicitWidth, button.width - 40 - (hint.visible ? hint.width + 10 : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            color: ColorManager.onPayFill
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        KeyHintChip {
            keyboard: KeyboardPresence
            id: hint
            visible: button.keyHint.length > 0 && keyboardSeen
            anchors.verticalCenter: parent.verticalCenter
            label: button.keyHint
            tint: ColorManager.onPayFill
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: button.actionable
        onClicked: button.action()
    }
}
