import QtQuick
import Velmora

// The wizard's card-terminal step: how card payments are taken beside the
// till. Nothing is saved or tested here; its button asks for the card
// terminal's own settings sheet, which the devices screen opens.
Column {
    id: step
    property ConnectDeviceFlow flow: null
    readonly property color ink: ColorManager.inkOr("#FF0F1B3D")
    readonly property color muted: ColorManager.mutedOr("#5F6A87")
    function dt(key) { void Tr.revision; return DevUi.t(key, []) }
    signal settingsAsked()
    spacing: 12

    Text { width: parent.width; objectName: "connect-payment-title"; text: step.dt("connect.payment.title"); color: step.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold }
    Text { width: parent.width; text: step.dt("connect.payment.sub"); wrapMode: Text.WordWrap; color: step.muted; font.family: "Cairo"; font.pixelSize: 14 }
    DevResultLine { width: parent.width; ok: true; text: step.dt("connect.payment.how") }
    Text { width: parent.width; text: step.dt("connect.payment.noLink"); wrapMode: Text.WordWrap; color: step.muted; font.family: "Cairo"; font.pixelSize: 13 }
    PosSecondaryButton {
        objectName: "connect-payment-settings"
        label: step.dt("connect.payment.settings"); icon: "credit_card"
        onClicked: step.settingsAsked()
    }
}
