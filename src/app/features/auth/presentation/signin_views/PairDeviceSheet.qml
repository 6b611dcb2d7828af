import QtQuick
import Velmora

// Pairing by the 6-digit code the owner issued; closes with true once the
// device is paired, with false any other way.
VoDialogPopup {
    id: popup
    dismissible: !model.busy

    PairDeviceModel {
        id: model
        http: HttpHelper
        prefs: Prefs
        onPaired: popup.closeWith(true)
    }

    onOpened: codeInput.forceActiveFocus()

    VoDialog {
        objectName: "pairDevice.dialog"
        maxWidth: 520
        width: Math.min(520, (popup.parent ? popup.parent.width : 520) - 48)
        icon: "store"
        tone: "neutral"
        title: Tr.t("pairDevice.title")
        message: Tr.t("pairDevice.hint")
        primaryLabel: Tr.t("pairDevice.submit")
        primaryKey: "pairDevice.submit"
        secondaryLabel: Tr.t("voDialog.back")
        busy: model.busy
        closeButton: true
        onPrimaryClicked: model.submit()
        onSecondaryClicked: popup.closeWith(false)
        onCloseClicked: if (!model.busy) popup.closeWith(false)

        Column {
            width: parent.width
            spacing: 6
            Rectangle {
                width: parent.width
                height: 64
                radius: 12
                color: VoDialogKit.colors.field || AppTokens.surface
                border.width: codeInput.activeFocus ? 2 : 1
                border.color: model.error.length > 0 ? AppTokens.danger
                                                     : (codeInput.activeFocus ? ColorManager.buttonColor : AppTokens.border)
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                TextInput {
                    id: codeInput
                    objectName: "pairDevice.code"
                    anchors.fill: parent
                    anchors.leftMargin: 12; anchors.rightMargin: 12
                    verticalAlignment: TextInput.AlignVCenter
                    horizontalAlignment: TextInput.AlignHCenter
                    enabled: !model.busy
                    maximumLength: 24
                    inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                    color: AppTokens.ink
                    font.family: "Inter"; font.pixelSize: 28; font.weight: Font.ExtraBold; font.letterSpacing: 6
                    onTextEdited: {
                        model.code = text
                        if (text !== model.code) {
                            const keep = model.code
                            text = keep
                            cursorPosition = keep.length
                        }
                    }
                    onAccepted: model.submit()
                    Text {
                        anchors.centerIn: parent
                        visible: codeInput.text.length === 0
                        text: "123456"
                        color: AppTokens.muted
                        font: codeInput.font
                    }
                }
            }
            Text {
                objectName: "pairDevice.error"
                visible: model.error.length > 0
                width: parent.width
                text: Tr.t(model.error)
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: AppTokens.danger
                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
            }
        }
    }
}
