import QtQuick
import QtQuick.Controls
import Velmora

// Gives a product its barcode: scanned with the camera or the scanner, or
// typed; linked on the back end at once. A refusal shows under the field
// and the dialog stays.
VoDialogPopup {
    id: dialog
    objectName: "link-barcode-dialog"
    property QtObject reply
    property var model
    readonly property var vm: model
    dismissible: !(vm && vm.busy)
    onFinished: function(value) { if (reply) reply.take(value === undefined ? null : value) }
    onOpened: field.input.forceActiveFocus()

    Connections {
        target: dialog.vm
        function onCloseRequested() { dialog.closeWith(true) }
        // A scan, a camera read or a refused character: the field shows the model.
        function onChanged() { if (field.text !== dialog.vm.code) field.text = dialog.vm.code }
    }

    VoDialog {
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        maxWidth: 520
        title: dialog.vm ? dialog.vm.title : ""
        icon: "qr_code_scanner"
        tone: "neutral"
        busy: !!dialog.vm && dialog.vm.busy
        primaryLabel: dialog.vm ? dialog.vm.saveText : ""
        primaryKey: "link-barcode-save"
        primaryEnabled: !!dialog.vm && !dialog.vm.busy
        secondaryLabel: dialog.vm ? dialog.vm.cancelText : ""
        onPrimaryClicked: if (dialog.vm) dialog.vm.submit()
        onSecondaryClicked: if (!(dialog.vm && dialog.vm.busy)) dialog.closeWith(undefined)
        onCloseClicked: if (!(dialog.vm && dialog.vm.busy)) dialog.closeWith(undefined)

        Column {
            width: Math.min(440, (dialog.parent ? dialog.parent.width : 520) - 96)
            spacing: 12
            Text {
                objectName: "link-barcode-note"
                width: parent.width
                wrapMode: Text.Wrap
                text: dialog.vm ? dialog.vm.note : ""
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 13
            }
            Row {
                width: parent.width
                spacing: 8
                QuickAddField {
                    id: field
                    objectName: "link-barcode-field"
                    width: parent.width - camera.width - parent.spacing
                    label: dialog.vm ? dialog.vm.fieldLabel : ""
                    text: dialog.vm ? dialog.vm.code : ""
                    errorText: dialog.vm ? dialog.vm.error : ""
                    fieldEnabled: !(dialog.vm && dialog.vm.busy)
                    ltr: true
                    maximumLength: 21
                    inputHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                    onTextChanged: if (dialog.vm && dialog.vm.code !== text) dialog.vm.code = text
                    onSubmitted: if (dialog.vm) dialog.vm.submit()
                }
                ToolButton {
                    id: camera
                    objectName: "link-barcode-camera"
                    y: field.input.y
                    width: 48
                    height: field.input.height
                    enabled: !(dialog.vm && dialog.vm.busy)
                    opacity: enabled ? 1 : 0.4
                    ToolTip.visible: hovered
                    ToolTip.text: dialog.vm ? dialog.vm.cameraTip : ""
                    onClicked: if (dialog.vm) dialog.vm.openCamera()
                    contentItem: Item {
                        KitIcon {
                            anchors.centerIn: parent
                            width: 24; height: 24
                            name: "qr_code_scanner"
                            color: AppTokens.brand
                        }
                    }
                }
            }
        }
    }
}
