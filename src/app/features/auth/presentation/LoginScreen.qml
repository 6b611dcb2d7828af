import QtQuick
import QtQuick.Controls
import Velmora

// The sign-in screen: employee mode (store code and employee number on the
// code keypad, then the PIN step) or e-mail mode (e-mail and password). All
// rules live in LoginViewModel; this file lays them out.
Item {
    id: page
    objectName: "page.LoginScreen"

    LoginViewModel {
        id: vm
        ports: SignInPorts
        links: SigninLinks
        onFocusActiveField: keyScope.forceActiveFocus()
        onForgotPasswordRequested: (email) => page.openForgotPassword(email)
    }

    // The forgot-password page is built at its first opening and kept. The
    // parts laid out inside the page (the device state screen, the PIN step,
    // the keypads) are built with it: the page is made while the splash
    // plays, and a part built at its showing would show before its first
    // layout.
    property ForgotPasswordOverlay forgotPassword: null
    Component { id: forgotPasswordPage; ForgotPasswordOverlay {} }
    function openForgotPassword(email) {
        if (!page.forgotPassword) page.forgotPassword = forgotPasswordPage.createObject(page)
        page.forgotPassword.openWith(email)
    }

    function showSignupQr() {
        const dialog = signupQr.createObject(page)
        dialog.finished.connect(function() { dialog.destroy() })
        dialog.open()
    }
    Component { id: signupQr; LinkQrDialog { device: false } }

    DeviceStateScreen {
        anchors.fill: parent
        visible: vm.showDeviceScreen
        kind: vm.deviceKind.length > 0 ? vm.deviceKind : "pending"
        onContinued: vm.dismissDeviceScreen()
    }

    AuthShell {
        id: shell
        anchors.fill: parent
        visible: !vm.showDeviceScreen && !vm.pinStepOpen
        contentWidth: vm.employeeMode ? 900 : 440

        FocusScope {
            id: keyScope
            objectName: "login.form"
            width: parent.width
            height: formRow.height
            focus: true
            activeFocusOnTab: false
            Keys.onPressed: (event) => { if (vm.employeeMode && vm.handleKey(event.key, event.text)) event.accepted = true }

            readonly property var placement: vm.keypadPlacement(width)
            readonly property bool beside: vm.employeeMode && placement.beside

            Row {
                id: formRow
                width: parent.width
                spacing: keyScope.beside ? 24 : 0

                Column {
                    id: form
                    width: keyScope.beside ? formRow.width - 24 - keyScope.placement.width : formRow.width
                    spacing: 14

                    Text {
                        objectName: "login.title"
                        width: parent.width
                        text: Tr.t("auth.loginTitle")
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: VoDialogKit.colors.dark ? AppTokens.ink : ColorManager.blueMainColor
                        font.family: "Cairo"; font.pixelSize: 26; font.weight: Font.ExtraBold
                    }
                    Text {
                        width: parent.width
                        topPadding: -8
                        text: vm.employeeMode ? Tr.t("auth.loginSubEmployee") : Tr.t("auth.loginSub")
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: AppTokens.inkMuted
                        font.family: "Cairo"; font.pixelSize: 15
                    }
                    SessionEndBanner {
                        width: parent.width
                        model: vm.hasBanner ? vm.banner : null
                    }

                    // The mode switch.
                    Rectangle {
                        id: modeSwitch
                        width: parent.width
                        height: 48
                        radius: 12
                        color: VoDialogKit.colors.dark ? Qt.rgba(1, 1, 1, 0.06) : "#EEF2F8"
                        Row {
                            anchors.fill: parent
                            anchors.margins: 4
                            Repeater {
                                model: [ { key: "email", employee: false, label: "auth.modeEmail", icon: "mail" },
                                         { key: "employee", employee: true, label: "auth.modeEmployee", icon: "badge" } ]
                                Rectangle {
                                    required property var modelData
                                    readonly property bool selected: vm.employeeMode === modelData.employee
                                    objectName: "login.mode." + modelData.key
                                    width: (modeSwitch.width - 8) / 2
                                    height: modeSwitch.height - 8
                                    radius: 9
                                    color: selected ? AppTokens.surface : "transparent"
                                    border.width: selected && !VoDialogKit.colors.dark ? 1 : 0
                                    border.color: AppTokens.border
                                    Accessible.role: Accessible.RadioButton
                                    Accessible.checked: selected
                                    Accessible.name: Tr.t(modelData.label)
                                    Row {
                                        anchors.centerIn: parent
                                        spacing: 8
                                        SigninIcon {
                                            width: 18; height: 18; name: modelData.icon
                                            color: selected ? ColorManager.buttonColor : AppTokens.inkMuted
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                        Text {
                                            text: Tr.t(modelData.label)
                                            color: selected ? ColorManager.buttonColor : AppTokens.inkMuted
                                            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        onClicked: if (!parent.selected) { keyScope.forceActiveFocus(); vm.setEmployeeMode(modelData.employee) }
                                    }
                                }
                            }
                        }
                    }

                    // Employee mode: the two code fields.
                    AuthCodeField {
                        objectName: "login.storeCode"
                        visible: vm.employeeMode
                        width: parent.width
                        label: Tr.t("auth.storeCode")
                        hint: Tr.t("auth.storeCodeHint")
                        icon: "store"
                        text: vm.storeCode
                        active: !vm.employeeActive
                        errorText: vm.storeCodeError
                        onTapped: { vm.activate(false); keyScope.forceActiveFocus() }
                    }
                    AuthCodeField {
                        objectName: "login.employeeCode"
                        visible: vm.employeeMode
                        width: parent.width
                        label: Tr.t("auth.employeeCode")
                        hint: Tr.t("auth.employeeCodeHint")
                        icon: "badge"
                        text: vm.employeeCode
                        active: vm.employeeActive
                        errorText: vm.employeeCodeError
                        onTapped: { vm.activate(true); keyScope.forceActiveFocus() }
                    }
                    Item {
                        visible: vm.employeeMode && !keyScope.beside
                        width: parent.width
                        height: visible ? keyScope.placement.height : 0
                        CodeKeypad {
                            objectName: "login.keypadBelow"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: keyScope.placement.width
                            height: keyScope.placement.height
                            lettersMode: !vm.employeeActive
                            nextLabel: vm.nextLabel
                            nextEnabled: vm.nextEnabled
                            keypadEnabled: !vm.busy
                            onCharacter: (ch) => vm.typeChar(ch)
                            onDeleted: vm.deleteChar()
                            onNextPressed: vm.next()
                        }
                    }

                    // E-mail mode.
                    AppTextField {
                        id: emailField
                        objectName: "login.email"
                        visible: !vm.employeeMode
                        width: parent.width
                        label: Tr.t("auth.emailLabel")
                        text: vm.email
                        inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        errorText: vm.emailError
                        onEdited: (t) => vm.email = t
                        onSubmitted: passwordField.children[1].forceActiveFocus()
                    }
                    Item {
                        visible: !vm.employeeMode
                        width: parent.width
                        height: passwordField.height
                        property bool hidden: true
                        id: passwordBox
                        AppTextField {
                            id: passwordField
                            objectName: "login.password"
                            width: parent.width
                            label: Tr.t("Password")
                            text: vm.password
                            echoMode: passwordBox.hidden ? TextInput.Password : TextInput.Normal
                            inputHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            errorText: vm.passwordError
                            onEdited: (t) => vm.password = t
                            onSubmitted: vm.submit()
                        }
                        Item {
                            objectName: "login.passwordToggle"
                            readonly property var input: passwordField.children[1]
                            anchors.right: parent.right
                            y: input ? input.y : 0
                            width: 48; height: input ? input.height : 48
                            Accessible.role: Accessible.Button
                            Accessible.name: passwordBox.hidden ? Tr.t("auth.showPassword") : Tr.t("auth.hidePassword")
                            ToolTip.visible: eyeHover.hovered
                            ToolTip.text: passwordBox.hidden ? Tr.t("auth.showPassword") : Tr.t("auth.hidePassword")
                            HoverHandler { id: eyeHover }
                            SigninIcon {
                                anchors.centerIn: parent; width: 22; height: 22
                                name: passwordBox.hidden ? "eye" : "eye_off"; color: AppTokens.inkMuted
                            }
                            MouseArea { anchors.fill: parent; onClicked: passwordBox.hidden = !passwordBox.hidden }
                        }
                    }
                    Text {
                        objectName: "login.forgotPassword"
                        visible: !vm.employeeMode
                        text: Tr.t("auth.forgotPassword")
                        color: ColorManager.buttonColor
                        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                        Accessible.role: Accessible.Link
                        Accessible.name: text
                        MouseArea { anchors.fill: parent; anchors.margins: -10; onClicked: vm.forgotPassword() }
                    }

                    Column {
                        width: parent.width
                        spacing: 6
                        visible: !vm.employeeMode
                        AuthInlineError { width: parent.width; message: vm.inlineError }
                        Text {
                            objectName: "login.pendingHint"
                            visible: text.length > 0
                            width: parent.width
                            text: vm.pendingHint
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            color: AppTokens.inkMuted
                            font.family: "Cairo"; font.pixelSize: 14
                        }
                    }

                    AuthPrimaryButton {
                        objectName: "login.submit"
                        width: parent.width
                        buttonHeight: 60
                        label: vm.employeeMode ? Tr.t("auth.employeeNext") : Tr.t("auth.loginButton")
                        busy: !vm.employeeMode && vm.busy
                        onClicked: vm.submit()
                    }
                    Text {
                        objectName: "login.printStation"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Tr.t("auth.printStationLink")
                        color: ColorManager.buttonColor
                        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                        Accessible.role: Accessible.Link
                        Accessible.name: text
                        MouseArea { anchors.fill: parent; anchors.margins: -10; onClicked: vm.openPrintStation() }
                    }
                    Text {
                        objectName: "login.hint"
                        width: parent.width
                        text: vm.employeeMode ? Tr.t("auth.pinHintEmployee") : Tr.t("auth.pinHint")
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTokens.inkMuted
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    Text {
                        objectName: "login.signup"
                        visible: !vm.employeeMode
                        width: parent.width
                        text: Tr.t("auth.signupLink")
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: ColorManager.buttonColor
                        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                        Accessible.role: Accessible.Link
                        Accessible.name: text
                        MouseArea { anchors.fill: parent; onClicked: if (!vm.openSignup()) page.showSignupQr() }
                    }
                }

                Item {
                    visible: keyScope.beside
                    width: visible ? keyScope.placement.width : 0
                    height: Math.max(form.height, keyScope.placement.height)
                    CodeKeypad {
                        objectName: "login.keypad"
                        anchors.verticalCenter: parent.verticalCenter
                        width: keyScope.placement.width
                        height: keyScope.placement.height
                        lettersMode: !vm.employeeActive
                        nextLabel: vm.nextLabel
                        nextEnabled: vm.nextEnabled
                        keypadEnabled: !vm.busy
                        onCharacter: (ch) => vm.typeChar(ch)
                        onDeleted: vm.deleteChar()
                        onNextPressed: vm.next()
                    }
                }
            }
        }
    }

    EmployeePinStep {
        anchors.fill: parent
        visible: vm.pinStepOpen
        focus: vm.pinStepOpen
        signin: vm
        onVisibleChanged: if (visible) forceActiveFocus()
    }
}
