import QtQuick
import QtQuick.Controls
import Velmora

// "/change-password": a new password for the signed-in user (normal), or,
// with "?forced=true", the first password of an account that still has a
// temporary one (no way back except "Back to login").
FocusScope {
    id: page
    objectName: "page.ChangePasswordPage"
    property bool forced: false
    // ForcedPasswordChangeArgs from the sign-in screen, or nothing.
    property var forcedArgs: null
    readonly property bool backAllowed: !forced

    focus: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape) {
            event.accepted = true
            if (!page.forced && AppRouter.canPop()) AppRouter.pop()
        }
    }

    ChangePasswordModel {
        id: vm
        ports: SignInPorts
        forced: page.forced
        forcedArgs: page.forcedArgs
        noticeContext: page
    }
    Component.onDestruction: vm.detach()

    Rectangle { anchors.fill: parent; color: AppTokens.canvas }

    Rectangle {
        id: bar
        objectName: "changePassword.bar"
        width: parent.width
        height: 56
        color: AppTokens.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppTokens.border }
        Item {
            objectName: "changePassword.back"
            visible: !page.forced
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.role: Accessible.Button
            Accessible.name: Tr.t("auth.back")
            KitIcon {
                anchors.centerIn: parent
                width: 24; height: 24
                name: "arrow_back"
                mirrored: I18n.isRtl
                color: AppTokens.ink
            }
            MouseArea { anchors.fill: parent; onClicked: if (AppRouter.canPop()) AppRouter.pop() }
        }
        Text {
            objectName: "changePassword.title"
            anchors.centerIn: parent
            text: Tr.t("Change Password")
            color: AppTokens.ink
            font.family: Typography.titleMd.font.family
            font.pixelSize: 20
            font.weight: Font.Bold
        }
    }
    ForceChangeBanner {
        id: banner
        anchors.top: bar.bottom
        width: parent.width
        visible: page.forced
        height: visible ? implicitHeight : 0
    }

    Flickable {
        id: flick
        anchors.top: banner.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: form.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: form
            y: 24
            x: (flick.width - width) / 2
            width: Math.min(520, flick.width - 48)
            spacing: 16

            AppTextField {
                objectName: "changePassword.current"
                width: parent.width
                label: Tr.t("Current Password")
                echoMode: TextInput.Password
                errorText: vm.currentError
                text: vm.currentPassword
                onEdited: (t) => vm.currentPassword = t
                onSubmitted: newField.children[1].forceActiveFocus()
            }
            AppTextField {
                id: newField
                objectName: "changePassword.new"
                width: parent.width
                label: Tr.t("New Password")
                echoMode: TextInput.Password
                errorText: vm.newError
                text: vm.newPassword
                onEdited: (t) => vm.newPassword = t
                onSubmitted: confirmField.children[1].forceActiveFocus()
            }
            PasswordStrengthMeter {
                width: parent.width
                password: vm.newPassword
            }
            AppTextField {
                id: confirmField
                objectName: "changePassword.confirm"
                width: parent.width
                label: Tr.t("Confirm New Password")
                echoMode: TextInput.Password
                errorText: vm.confirmError
                text: vm.confirmation
                onEdited: (t) => vm.confirmation = t
                onSubmitted: if (!vm.busy) vm.submit()
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                objectName: "changePassword.error"
                width: parent.width
                visible: text !== ""
                wrapMode: Text.WordWrap
                text: vm.generalError
                color: AppTokens.danger
                font.family: Typography.bodyMd.font.family
                font.pixelSize: 14
            }
            Rectangle {
                objectName: "changePassword.submit"
                width: parent.width
                height: 52
                radius: 10
                color: AppTokens.brand
                opacity: vm.busy ? 0.85 : 1
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("Change Password")
                Text {
                    anchors.centerIn: parent
                    visible: !vm.busy
                    text: Tr.t("Change Password")
                    color: "white"
                    font.family: Typography.button.font.family
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 20; height: 20
                    visible: vm.busy
                    running: visible
                    palette.dark: "white"
                }
                MouseArea { anchors.fill: parent; enabled: !vm.busy; onClicked: vm.submit() }
            }
            PinLink {
                objectName: "changePassword.backToLogin"
                visible: page.forced
                anchors.horizontalCenter: parent.horizontalCenter
                label: Tr.t("auth_pw_back_to_login")
                linkEnabled: !vm.busy
                onClicked: vm.backToLogin()
            }
        }
    }
}
