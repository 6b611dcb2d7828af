import QtQuick
import QtQuick.Controls
import Velmora

// The employee's forgotten PIN, before anyone is signed in: a WhatsApp code
// to the saved mobile number signs the employee in. Finishes with true when
// signed in (the session is on the model's sheet), undefined otherwise.
VoDialogPopup {
    id: dlg
    objectName: "empForgot.dialog"
    parent: Overlay.overlay
    dismissible: false
    margins: 24
    property alias vm: vm

    function openDialog() {
        dlg.done = false
        dlg.result = undefined
        vm.start()
        dlg.open()
    }
    onAboutToHide: if (dlg.result === undefined) vm.dismiss()

    EmployeeForgotPinModel {
        id: vm
        http: HttpHelper
        prefs: Prefs
        onSucceeded: dlg.closeWith(true)
    }

    Rectangle {
        width: Math.min(460, (dlg.parent ? dlg.parent.width : 460) - 48)
        height: Math.min(body.implicitHeight + 48, (dlg.parent ? dlg.parent.height : 800) - 48)
        radius: 16
        color: VoDialogKit.colors.surface
        border.color: VoDialogKit.colors.border
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        Flickable {
            anchors.fill: parent
            anchors.margins: 24
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: body
                width: parent.width
                spacing: 12
                Text {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: Tr.t("auth.empForgot")
                    color: VoDialogKit.colors.title
                    font.family: Typography.titleMd.font.family
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "emp-forgot-sub"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: vm.subtitle
                    color: VoDialogKit.colors.body
                    font.family: Typography.bodyMd.font.family
                    font.pixelSize: 14
                }
                AppTextField {
                    objectName: "emp-forgot-phone"
                    visible: !vm.codeSent
                    width: parent.width
                    label: Tr.t("auth.empForgotPhone")
                    maximumLength: 20
                    inputHints: Qt.ImhDialableCharactersOnly
                    fieldEnabled: !vm.busy
                    text: vm.phone
                    onEdited: (t) => vm.phone = t
                    onSubmitted: vm.send()
                }
                AppTextField {
                    objectName: "emp-forgot-code"
                    visible: vm.codeSent
                    width: parent.width
                    label: Tr.t("auth.empForgotCode")
                    maximumLength: 6
                    inputHints: Qt.ImhDigitsOnly
                    fieldEnabled: !vm.busy
                    text: vm.code
                    onEdited: (t) => vm.code = t
                    onSubmitted: vm.verify()
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    visible: vm.codeSent
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: Tr.t("auth.empForgotNext")
                    color: VoDialogKit.colors.body
                    font.family: Typography.bodySm.font.family
                    font.pixelSize: 13
                }
                InlineFieldError { objectName: "emp-forgot-error"; width: parent.width; message: vm.error }
                AppButton {
                    objectName: "emp-forgot-primary"
                    fullWidth: true
                    implicitHeight: 54
                    label: vm.codeSent ? Tr.t("auth.empForgotVerify") : Tr.t("auth.empForgotSend")
                    loading: vm.busy
                    onClicked: vm.codeSent ? vm.verify() : vm.send()
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    PinLink {
                        objectName: "emp-forgot-resend"
                        visible: vm.codeSent
                        label: Tr.t("auth.empForgotResend")
                        linkEnabled: !vm.busy
                        onClicked: vm.send()
                    }
                    PinLink {
                        objectName: "emp-forgot-close"
                        label: Tr.t("auth.employeeBack")
                        linkEnabled: !vm.busy
                        onClicked: dlg.closeWith(undefined)
                    }
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: Tr.t("auth.empForgotNoPhone")
                    color: VoDialogKit.colors.body
                    font.family: Typography.bodySm.font.family
                    font.pixelSize: 12
                }
            }
        }
    }
}
