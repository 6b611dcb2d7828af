import QtQuick
import QtQuick.Controls
import Velmora

// The forgot-password page: ask for a reset code for an account, then set a
// new password with it and sign in. `closed` asks the host to take it away.
AuthShell {
    id: screen
    objectName: "page.ForgotPasswordScreen"
    property alias vm: vm
    signal closed()

    contentWidth: 440
    hasBack: true
    onBack: vm.back()

    function start(account) { vm.start(account) }

    ForgotPasswordModel {
        id: vm
        ports: SignInPorts
        onCloseRequested: screen.closed()
    }

    Column {
        width: parent.width
        spacing: 12
        Text {
            horizontalAlignment: Text.AlignLeft
            objectName: "auth.reset.heading"
            width: parent.width
            visible: !vm.codeStep
            wrapMode: Text.WordWrap
            text: Tr.t("auth.reset.title")
            color: AppTokens.ink
            font.family: Typography.titleMd.font.family
            font.pixelSize: 22
            font.weight: Font.Bold
        }
        // ---- request step ----
        Column {
            width: parent.width
            spacing: 12
            visible: !vm.codeStep
            Text {
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                wrapMode: Text.WordWrap
                text: Tr.t("auth.reset.sub")
                color: AppTokens.inkMuted
                font.family: Typography.bodyMd.font.family
                font.pixelSize: 15
            }
            Item {
                width: parent.width
                height: accountField.height
                AppTextField {
                    id: accountField
                    objectName: "auth.reset.account"
                    width: parent.width
                    label: Tr.t("auth.reset.accountLabel")
                    errorText: vm.fieldError
                    text: vm.account
                    inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    onEdited: (t) => vm.editAccount(t)
                    onSubmitted: vm.send()
                }
                PinViewIcon {
                    // "@" for an e-mail account, a phone otherwise; inside the
                    // field at its end.
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    y: 38
                    width: 20; height: 20
                    name: vm.accountIsEmail ? "at" : "phone"
                    color: AppTokens.inkMuted
                }
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("auth.reset.sendBy")
                color: AppTokens.ink
                font.family: Typography.bodyMd.font.family
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: [{name: "whatsapp", icon: "chat"}, {name: "sms", icon: "sms"}, {name: "email", icon: "mail"}]
                    PinChip {
                        required property var modelData
                        objectName: "auth.reset.channel." + modelData.name
                        label: Tr.t("auth.reset.channel." + modelData.name)
                        icon: modelData.icon
                        selected: vm.channel === modelData.name
                        enabled: (modelData.name === "email") === vm.accountIsEmail
                        onTapped: vm.chooseChannel(modelData.name)
                    }
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                visible: !vm.accountIsEmail
                Repeater {
                    model: vm.countries
                    PinChip {
                        id: country
                        required property string code
                        required property string countryLabel
                        objectName: "auth.reset.country." + code
                        label: countryLabel + " " + code
                        ltrLabel: true
                        selected: vm.countryCode === code
                        onTapped: vm.chooseCountry(country.code)
                    }
                }
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                wrapMode: Text.WordWrap
                text: Tr.t("auth.reset.neutral")
                color: AppTokens.inkMuted
                font.family: Typography.bodySm.font.family
                font.pixelSize: 13
            }
            InlineFieldError { width: parent.width; objectName: "auth.reset.error"; message: vm.inlineError }
            AppButton {
                objectName: "auth.reset.send"
                fullWidth: true
                label: Tr.t("auth.reset.send")
                loading: vm.busy
                onClicked: vm.send()
            }
        }

        // ---- code step ----
        Column {
            width: parent.width
            spacing: 12
            visible: vm.codeStep
            Text {
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                wrapMode: Text.WordWrap
                text: Tr.t("auth.reset.codeTitle")
                color: AppTokens.ink
                font.family: Typography.titleMd.font.family
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                objectName: "auth.reset.codeSub"
                width: parent.width
                wrapMode: Text.WordWrap
                text: vm.codeSubtitle
                color: AppTokens.inkMuted
                font.family: Typography.bodyMd.font.family
                font.pixelSize: 15
            }
            Item {
                width: parent.width
                height: Math.max(otp.height, resendLink.height)
                OtpBoxes {
                    id: otp
                    objectName: "auth.reset.code"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    text: vm.code
                    onEdited: (t) => vm.editCode(t)
                }
                PinLink {
                    id: resendLink
                    objectName: "auth.reset.resend"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.left: otp.right
                    label: vm.resendLabel
                    linkEnabled: vm.canResend
                    onClicked: vm.resend()
                }
            }
            Item {
                width: parent.width
                height: passwordField.height
                AppTextField {
                    id: passwordField
                    objectName: "auth.reset.password"
                    width: parent.width
                    label: Tr.t("New password")
                    echoMode: vm.passwordsHidden ? TextInput.Password : TextInput.Normal
                    text: vm.password
                    onEdited: (t) => vm.editPassword(t)
                }
                Item {
                    objectName: "auth.reset.togglePasswords"
                    anchors.right: parent.right
                    y: 28
                    width: 44; height: 44
                    Accessible.role: Accessible.Button
                    Accessible.name: vm.passwordsHidden ? Tr.t("auth.showPassword") : Tr.t("auth.hidePassword")
                    KitIcon {
                        anchors.centerIn: parent
                        width: 20; height: 20
                        name: vm.passwordsHidden ? "eye_off" : "lock"
                        color: AppTokens.inkMuted
                    }
                    MouseArea { anchors.fill: parent; onClicked: vm.togglePasswords() }
                }
            }
            Column {
                objectName: "auth.reset.rules"
                width: parent.width
                spacing: 4
                Repeater {
                    model: vm.rules
                    Row {
                        id: rule
                        required property string key
                        required property string text
                        required property bool met
                        objectName: "auth.reset.rule." + key
                        spacing: 8
                        KitIcon {
                            width: 18; height: 18
                            anchors.verticalCenter: parent.verticalCenter
                            name: rule.met ? "check_circle" : "circle"
                            color: rule.met ? "#047857" : "#94A3B8"
                        }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            anchors.verticalCenter: parent.verticalCenter
                            text: rule.text
                            color: rule.met ? "#047857" : "#64748B"
                            font.family: Typography.bodySm.font.family
                            font.pixelSize: 13
                        }
                    }
                }
            }
            AppTextField {
                objectName: "auth.reset.confirm"
                width: parent.width
                label: Tr.t("Confirm new password")
                echoMode: vm.passwordsHidden ? TextInput.Password : TextInput.Normal
                text: vm.confirmation
                onEdited: (t) => vm.editConfirmation(t)
                onSubmitted: if (!vm.busy) vm.save()
            }
            InlineFieldError { width: parent.width; objectName: "auth.reset.codeError"; message: vm.inlineError }
            AppButton {
                objectName: "auth.reset.save"
                fullWidth: true
                label: Tr.t("auth.reset.saveAndLogin")
                loading: vm.busy
                onClicked: vm.save()
            }
            PinLink {
                objectName: "auth.reset.changeAccount"
                anchors.horizontalCenter: parent.horizontalCenter
                label: Tr.t("auth.reset.changeAccount")
                linkEnabled: !vm.busy
                onClicked: vm.changeAccount()
            }
        }
    }
}
