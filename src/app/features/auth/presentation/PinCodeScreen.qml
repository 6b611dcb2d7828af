import QtQuick
import QtQuick.Controls
import Velmora

// "/pinCodeScreen": unlock with the POS PIN, choose a first PIN or replace
// one that must change; "?lock=1" is the idle lock of a signed-in till.
FocusScope {
    id: page
    objectName: "page.PinCodeScreen"
    property bool lock: false
    // The root navigator's system back: refused in lock mode.
    readonly property bool backAllowed: !lock

    PinScreenModel { id: vm; lockMode: page.lock; ports: SignInPorts }

    focus: true
    Component.onCompleted: forceActiveFocus()
    Component.onDestruction: vm.detach()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape) {
            event.accepted = page.lock
            return
        }
        event.accepted = vm.handleKey(event.text, event.key, event.isAutoRepeat)
    }

    readonly property real keyHeight: (page.Window.window ? page.Window.window.height : page.height) >= 760 ? 76 : 64

    AuthShell {
        objectName: "pin.shell"
        anchors.fill: parent
        contentWidth: 440
        Column {
            width: parent.width
            spacing: 12

            Item {
                width: parent.width
                height: vm.headerIcon !== "" ? 56 : 0
                visible: vm.headerIcon !== ""
                PinViewIcon {
                    objectName: "pin.headerIcon"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48; height: 48
                    name: vm.headerIcon
                    color: AppTokens.brand
                    Accessible.name: vm.headerIcon === "shield" ? Tr.t("auth.pinNewTitle") : ""
                }
            }
            Text {
                objectName: "pin.title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: vm.title
                color: AppTokens.brand
                font.family: Typography.titleLg.font.family
                font.pixelSize: 26
                font.weight: Font.Bold
            }
            Text {
                objectName: "pin.subtitle"
                width: parent.width
                visible: text !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: vm.subtitle
                color: AppTokens.inkMuted
                font.family: Typography.bodyMd.font.family
                font.pixelSize: 15
            }
            Item { width: 1; height: 8 }
            PinDots {
                objectName: "pin.dots"
                anchors.horizontalCenter: parent.horizontalCenter
                count: 4
                filled: vm.filled
                errorCount: vm.errorCount
                dotSize: 14
            }
            Item {
                objectName: "pin.statusLine"
                width: parent.width
                height: 34
                Text {
                    objectName: "pin.status"
                    anchors.fill: parent
                    visible: text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    text: vm.statusText
                    color: AppTokens.danger
                    font.family: Typography.bodyMd.font.family
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                BusyIndicator {
                    objectName: "pin.progress"
                    anchors.centerIn: parent
                    width: 26; height: 26
                    running: vm.showProgress
                    visible: vm.showProgress
                }
            }
            PinPad {
                objectName: "pin.pad"
                anchors.horizontalCenter: parent.horizontalCenter
                keyHeight: page.keyHeight
                padEnabled: vm.padEnabled
                onDigit: (d) => vm.cubit.addNumber(d)
                onDeleted: vm.cubit.deleteDigit()
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                AppButton {
                    objectName: "pin.storeSignIn"
                    visible: vm.showStoreSignIn
                    size: "sm"
                    label: vm.storeSignInLabel
                    onClicked: vm.storeSignIn()
                }
                PinLink {
                    objectName: "pin.changePassword"
                    visible: vm.showChangePassword
                    label: Tr.t("auth.changePassword")
                    onClicked: forgotPassword.openWith("")
                }
                PinLink {
                    objectName: "pin.forgotPin"
                    visible: vm.showForgotPin
                    label: Tr.t("forgot_pin_question")
                    onClicked: resetDialog.openDialog()
                }
                PinLink {
                    objectName: "pin.switchUser"
                    visible: vm.showSwitchUser
                    label: Tr.t("auth.switchUser")
                    onClicked: vm.switchUser()
                }
            }
        }
    }

    Connections {
        target: vm
        function onOpenPinReset() { resetDialog.openDialog() }
        function onOpenForgotPassword() { forgotPassword.openWith("") }
    }

    PinResetDialog {
        id: resetDialog
        onFinished: (value) => { page.forceActiveFocus(); vm.resetDialogClosed(value) }
    }
    ForgotPasswordOverlay { id: forgotPassword }
}
