import QtQuick
import QtQuick.Controls
import Velmora

// A driver added or edited: name, phone, e-mail, the temporary password
// when adding, vehicle, plate, cash limit and the most deliveries at once.
// Each field's message shows under it on save; the save's own failure
// under the fields. Not closed by a tap outside.
VoDialogPopup {
    id: dlg
    property QtObject vm: null
    readonly property bool busy: !!vm && vm.busy
    dismissible: false

    Connections {
        target: dlg.vm
        function onFinished() { dlg.closeWith(true) }
    }

    VoDialog {
        id: card
        objectName: "fleetDriver.dialog"
        width: Math.min(560, dlg.parent ? dlg.parent.width - 48 : 560)
        maxWidth: 560
        icon: "delivery"
        tone: "neutral"
        title: dlg.vm ? dlg.vm.title : ""
        closeButton: true
        onCloseClicked: if (dlg.vm) dlg.vm.close()
        primaryLabel: Tr.t("delivery.fleet.save")
        primaryKey: "fleetDriver.save"
        secondaryLabel: Tr.t("delivery.cancel")
        busy: dlg.busy
        onPrimaryClicked: if (dlg.vm) dlg.vm.save()
        onSecondaryClicked: if (dlg.vm) dlg.vm.cancel()
        bodyMaxHeight: (dlg.parent ? dlg.parent.height : 720) - 260
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        Column {
            id: form
            width: parent ? parent.width : 480
            spacing: 10
            AppTextField {
                objectName: "fleetDriver.name"
                width: parent.width
                label: Tr.t("delivery.fleet.name")
                text: dlg.vm ? dlg.vm.name : ""
                errorText: dlg.vm ? dlg.vm.nameError : ""
                fieldEnabled: !dlg.busy
                onEdited: (t) => { if (dlg.vm) dlg.vm.name = t }
            }
            AppTextField {
                objectName: "fleetDriver.phone"
                width: parent.width
                label: Tr.t("delivery.fleet.phone")
                text: dlg.vm ? dlg.vm.phone : ""
                errorText: dlg.vm ? dlg.vm.phoneError : ""
                inputHints: Qt.ImhDialableCharactersOnly
                LayoutMirroring.enabled: false
                fieldEnabled: !dlg.busy
                onEdited: (t) => { if (dlg.vm) dlg.vm.phone = t }
            }
            AppTextField {
                objectName: "fleetDriver.email"
                width: parent.width
                label: Tr.t("delivery.fleet.email")
                text: dlg.vm ? dlg.vm.email : ""
                errorText: dlg.vm ? dlg.vm.emailError : ""
                inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                LayoutMirroring.enabled: false
                fieldEnabled: !dlg.busy
                onEdited: (t) => { if (dlg.vm) dlg.vm.email = t }
            }
            Column {
                visible: !!dlg.vm && !dlg.vm.isEdit
                width: parent.width
                spacing: 4
                AppTextField {
                    objectName: "fleetDriver.password"
                    width: parent.width
                    label: Tr.t("delivery.fleet.tempPassword")
                    text: dlg.vm ? dlg.vm.password : ""
                    errorText: dlg.vm ? dlg.vm.passwordError : ""
                    echoMode: TextInput.Password
                    inputHints: Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    LayoutMirroring.enabled: false
                    fieldEnabled: !dlg.busy
                    onEdited: (t) => { if (dlg.vm) dlg.vm.password = t }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: Tr.t("delivery.fleet.tempPasswordHint")
                    color: ColorManager.mutedOr("#475569")
                    font.family: "Cairo"; font.pixelSize: 12
                }
            }
            Column {
                width: parent.width
                spacing: 4
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("delivery.fleet.vehicleType")
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                }
                ComboBox {
                    id: vehicleBox
                    objectName: "fleetDriver.vehicle"
                    width: parent.width
                    enabled: !dlg.busy
                    model: dlg.vm ? dlg.vm.vehicles : null
                    textRole: "label"
                    valueRole: "value"
                    currentIndex: dlg.vm ? dlg.vm.vehicleIndex : 0
                    implicitHeight: 48
                    font.family: "Cairo"; font.pixelSize: 15
                    leftPadding: 16; rightPadding: 16
                    background: Rectangle {
                        radius: 8
                        color: AppTokens.surface
                        border.width: vehicleBox.activeFocus ? 2 : 1.5
                        border.color: vehicleBox.activeFocus ? AppTokens.brand : AppTokens.border
                    }
                    delegate: ItemDelegate {
                        required property string value
                        required property string label
                        objectName: "fleetDriver.vehicle." + value
                        width: vehicleBox.width
                        text: label
                        font.family: "Cairo"
                        onClicked: if (dlg.vm) dlg.vm.vehicle = value
                    }
                }
            }
            AppTextField {
                objectName: "fleetDriver.plate"
                width: parent.width
                label: Tr.t("delivery.fleet.vehiclePlate")
                text: dlg.vm ? dlg.vm.plate : ""
                LayoutMirroring.enabled: false
                fieldEnabled: !dlg.busy
                onEdited: (t) => { if (dlg.vm) dlg.vm.plate = t }
            }
            Row {
                width: parent.width
                spacing: 12
                AppTextField {
                    objectName: "fleetDriver.cashCap"
                    width: (parent.width - 12) / 2
                    label: Tr.t("delivery.fleet.cashCap") + (dlg.vm && dlg.vm.currencyLabel.length ? " (" + dlg.vm.currencyLabel + ")" : "")
                    text: dlg.vm ? dlg.vm.cashCap : ""
                    errorText: dlg.vm ? dlg.vm.cashCapError : ""
                    inputHints: Qt.ImhFormattedNumbersOnly
                    LayoutMirroring.enabled: false
                    fieldEnabled: !dlg.busy
                    onEdited: (t) => { if (dlg.vm) dlg.vm.cashCap = t }
                }
                AppTextField {
                    objectName: "fleetDriver.maxConcurrent"
                    width: (parent.width - 12) / 2
                    label: Tr.t("delivery.fleet.maxConcurrent")
                    text: dlg.vm ? dlg.vm.maxConcurrent : ""
                    errorText: dlg.vm ? dlg.vm.maxConcurrentError : ""
                    inputHints: Qt.ImhDigitsOnly
                    LayoutMirroring.enabled: false
                    fieldEnabled: !dlg.busy
                    onEdited: (t) => { if (dlg.vm) dlg.vm.maxConcurrent = t }
                }
            }
            Text {
                objectName: "fleetDriver.error"
                visible: text.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                text: dlg.vm ? dlg.vm.error : ""
                color: "#FF6666"
                font.family: "Cairo"; font.pixelSize: 13
            }
        }
    }
}
