import QtQuick
import QtQuick.Controls
import Velmora

// A product's main barcode: scanned with the scanner, typed, or made by
// the back end, and saved at once.
VoSheet {
    id: sheet
    objectName: "product-barcode-sheet"
    property QtObject reply
    property var model
    readonly property var vm: model
    dismissible: !(vm && vm.saving)
    onFinished: (value) => { if (vm) vm.detach(); if (reply) reply.take(value) }

    Connections {
        target: sheet.vm
        function onCloseRequested(printSticker) { sheet.closeWith(printSticker) }
        // A scan, a made code or a dropped character: the field shows the model.
        function onChanged() { if (field.input.text !== sheet.vm.code) field.input.text = sheet.vm.code }
    }

    VoDialog {
        asSheet: true
        width: sheet.width
        maxWidth: sheet.width
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        icon: "qr_code_scanner"
        tone: "neutral"
        title: sheet.vm ? sheet.vm.title : ""
        busy: sheet.vm ? sheet.vm.saving : false
        primaryLabel: !sheet.vm ? "" : sheet.vm.primary === "save" ? sheet.vm.t("save")
                                     : sheet.vm.primary === "print" ? sheet.vm.t("printSticker") : sheet.vm.t("done")
        primaryKey: !sheet.vm ? "" : "product-barcode-" + sheet.vm.primary
        primaryEnabled: !!sheet.vm && sheet.vm.primaryEnabled
        onPrimaryClicked: if (sheet.vm) sheet.vm.runPrimary()
        onCloseClicked: if (!(sheet.vm && sheet.vm.saving)) sheet.closeWith(false)

        Column {
            width: parent ? parent.width : 480
            spacing: 14

            Text {
                objectName: "product-barcode-hint"
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.vm ? sheet.vm.hint : ""
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 15
            }
            QuickAddField {
                id: field
                objectName: "product-barcode-field"
                width: parent.width
                label: sheet.vm ? sheet.vm.t("barcode") : ""
                errorText: sheet.vm ? sheet.vm.error : ""
                ltr: true
                alignment: TextInput.AlignLeft
                maximumLength: 64
                fieldEnabled: !!sheet.vm && sheet.vm.canEdit && !sheet.vm.saving
                Component.onCompleted: if (sheet.vm) field.input.text = sheet.vm.code
                onTextChanged: if (sheet.vm && text !== sheet.vm.code) sheet.vm.code = text
                onSubmitted: if (sheet.vm && sheet.vm.canSave) sheet.vm.save()
            }
            ScanQuickAddNote {
                objectName: "product-barcode-saved"
                visible: !!sheet.vm && sheet.vm.showSaved
                width: parent.width
                icon: "check_circle"
                text: sheet.vm ? sheet.vm.t("savedTick") : ""
                color: "#10B981"
            }
            ScanQuickAddNote {
                objectName: "product-barcode-notice"
                visible: !!sheet.vm && sheet.vm.notice.length > 0
                width: parent.width
                icon: sheet.vm ? sheet.vm.noticeIcon : ""
                text: sheet.vm ? sheet.vm.notice : ""
                color: "#F59E0B"
            }
            PosSecondaryButton {
                objectName: "product-barcode-generate"
                width: parent.width
                label: sheet.vm ? sheet.vm.t("generate") : ""
                hasAction: !!sheet.vm && sheet.vm.canGenerate
                onClicked: sheet.vm.generate()
            }
        }
    }
}
