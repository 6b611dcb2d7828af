import QtQuick
import QtQuick.Controls
import Velmora

// The add-customer dialog over the screen part that opened it: name, phone
// after the fixed country code, an optional e-mail, checked on Save. Its
// own notice line shows a failure above it while it stays open.
Item {
    id: host
    property var dialog: null
    readonly property bool shown: !!dialog && dialog.open
    onShownChanged: {
        if (shown) {
            nameField.text = ""
            phoneField.text = ""
            emailField.text = ""
            popup.done = false
            popup.parent = Overlay.overlay
            popup.open()
        } else if (popup.visible) {
            popup.closeWith(true)
        }
    }

    VoDialogPopup {
        id: popup
        dismissible: !(host.dialog && host.dialog.saving)
        onFinished: if (host.dialog && host.dialog.open) host.dialog.cancel()
        VoDialog {
            id: card
            objectName: "add-customer-dialog"
            width: Math.min(460, (popup.parent ? popup.parent.width : 460) - 48)
            title: Tr.t("Add new customer")
            icon: "person_add"
            tone: "neutral"
            maxWidth: 460
            primaryLabel: Tr.t("Save")
            primaryKey: "add-customer-save"
            busy: host.dialog ? host.dialog.saving : false
            secondaryLabel: Tr.t("Cancel")
            onPrimaryClicked: host.dialog.save(nameField.text, phoneField.text, emailField.text)
            onSecondaryClicked: host.dialog.cancel()
            onCloseClicked: host.dialog.cancel()
            LayoutMirroring.enabled: Tr.isRtl
            LayoutMirroring.childrenInherit: true

            Column {
                width: card.width - 48
                spacing: 6
                Text {
                    objectName: "add-customer-notice"
                    width: parent.width
                    visible: text.length > 0
                    text: host.dialog ? host.dialog.noticeText : ""
                    color: ColorManager.dangerOr("#DC2626")
                    wrapMode: Text.WordWrap
                    font.pixelSize: 14
                }
                Text { text: Tr.t("Customer Name"); color: VoDialogKit.colors.body; font.pixelSize: 14 }
                TextField {
                    id: nameField
                    objectName: "add-customer-name"
                    width: parent.width
                    font.pixelSize: 15
                }
                Text {
                    objectName: "add-customer-name-error"
                    visible: text.length > 0
                    text: host.dialog ? host.dialog.nameError : ""
                    color: ColorManager.dangerOr("#DC2626")
                    font.pixelSize: 13
                }
                Text { text: Tr.t("Phone"); color: VoDialogKit.colors.body; font.pixelSize: 14 }
                TextField {
                    id: phoneField
                    objectName: "add-customer-phone"
                    width: parent.width
                    font.pixelSize: 15
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    LayoutMirroring.enabled: false
                    leftPadding: prefix.implicitWidth + 16
                    validator: RegularExpressionValidator { regularExpression: /[0-9+\s]*/ }
                    onTextEdited: {
                        const kept = host.dialog ? host.dialog.filterPhone(text) : text
                        if (kept !== text) text = kept
                    }
                    Text {
                        id: prefix
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: (host.dialog ? host.dialog.countryCode : "") + "  "
                        color: VoDialogKit.colors.body
                        font.pixelSize: 15
                    }
                }
                Text {
                    objectName: "add-customer-phone-error"
                    visible: text.length > 0
                    text: host.dialog ? host.dialog.phoneError : ""
                    color: ColorManager.dangerOr("#DC2626")
                    font.pixelSize: 13
                }
                Text { text: Tr.t("Email (optional)"); color: VoDialogKit.colors.body; font.pixelSize: 14 }
                TextField {
                    id: emailField
                    objectName: "add-customer-email"
                    width: parent.width
                    font.pixelSize: 15
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                }
                Text {
                    objectName: "add-customer-email-error"
                    visible: text.length > 0
                    text: host.dialog ? host.dialog.emailError : ""
                    color: ColorManager.dangerOr("#DC2626")
                    font.pixelSize: 13
                }
            }
        }
    }
}
