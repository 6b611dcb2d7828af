import QtQuick
import QtQuick.Controls
import Velmora

// The employee's 4-digit PIN after the store code and number; the fourth
// digit signs in. A device that waits for approval shows the device state
// screen, whose "Sign in" tries again with the PIN typed before.
FocusScope {
    id: step
    property var signin: null
    objectName: "employeePin"

    Keys.onPressed: (event) => { if (step.signin && step.signin.pinHandleKey(event.key, event.text)) event.accepted = true }

    DeviceStateScreen {
        anchors.fill: parent
        visible: step.signin && step.signin.pinPending
        kind: "pending"
        onContinued: step.signin.pinRetry()
    }

    AuthShell {
        anchors.fill: parent
        visible: !(step.signin && step.signin.pinPending)
        contentWidth: 440
        hasBack: true
        onBack: step.signin.pinBack()

        Column {
            width: parent.width
            spacing: 0
            readonly property bool locked: step.signin && (step.signin.busy || step.signin.succeeded)
            id: col

            Text {
                width: parent.width
                text: Tr.t("auth.employeePinTitle")
                horizontalAlignment: Text.AlignHCenter
                color: VoDialogKit.colors.dark ? AppTokens.ink : ColorManager.blueMainColor
                font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.Black
            }
            Item { width: 1; height: 18 }
            PinDots {
                objectName: "employeePin.dots"
                anchors.horizontalCenter: parent.horizontalCenter
                count: 4
                filled: step.signin ? step.signin.pin.length : 0
                errorCount: step.signin ? step.signin.pinErrorCount : 0
            }
            Item {
                width: parent.width
                height: 34
                Text {
                    objectName: "employeePin.error"
                    anchors.centerIn: parent
                    width: parent.width
                    visible: step.signin && step.signin.pinError.length > 0
                    text: step.signin ? step.signin.pinError : ""
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    color: "#B91C1C"
                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                }
                SigninSpinner {
                    anchors.centerIn: parent
                    visible: step.signin && step.signin.pinError.length === 0 && col.locked
                    width: 18; height: 18
                    color: ColorManager.buttonColor
                }
            }
            PinPad {
                objectName: "employeePin.pad"
                anchors.horizontalCenter: parent.horizontalCenter
                keyHeight: (step.Window.window && step.Window.window.height >= 760) ? 76 : 64
                padEnabled: !col.locked
                onDigit: (d) => step.signin.pinDigit(d)
                onDeleted: step.signin.pinDelete()
            }
            Item { width: 1; height: 8 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                component TextButton: Rectangle {
                    id: tb
                    property string label
                    property bool active: true
                    signal triggered()
                    width: Math.max(48, t.implicitWidth + 24); height: 48
                    radius: 10
                    color: "transparent"
                    opacity: active ? 1 : 0.45
                    Accessible.role: Accessible.Button
                    Accessible.name: label
                    Text {
                        id: t
                        anchors.centerIn: parent
                        text: tb.label
                        color: ColorManager.buttonColor
                        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                    }
                    MouseArea { anchors.fill: parent; enabled: tb.active; onClicked: tb.triggered() }
                }
                TextButton {
                    objectName: "employeePin.forgot"
                    label: Tr.t("auth.empForgot")
                    active: !col.locked
                    onTriggered: step.signin.pinForgot()
                }
                TextButton {
                    objectName: "employeePin.back"
                    label: Tr.t("auth.employeeBack")
                    onTriggered: step.signin.pinBack()
                }
            }
        }
    }
}
