import QtQuick
import QtQuick.Controls
import Velmora

// A product's main barcode: scanned with the scanner, typed, or made by
// the back end, and saved at once. Below it the extra barcodes and the
// barcodes of the product's packs, each change written at once.
VoSheet {
    id: sheet
    objectName: "product-barcode-sheet"
    property QtObject reply
    property var model
    readonly property var vm: model
    dismissible: !(vm && vm.saving)
    onFinished: (value) => { if (vm) vm.detach(); if (reply) reply.take(value) }
    Component.onCompleted: if (vm) vm.shown()

    Connections {
        target: sheet.vm
        function onCloseRequested(printSticker) { sheet.closeWith(printSticker) }
        // A scan, a made code or a dropped character: the field shows the model.
        function onChanged() {
            if (field.input.text !== sheet.vm.code) field.input.text = sheet.vm.code
            if (aliasField.input.text !== sheet.vm.aliasInput) aliasField.input.text = sheet.vm.aliasInput
        }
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
        // Three sections: as much of the window as the sheet's chrome leaves.
        bodyMaxHeight: Math.max(520, (sheet.parent ? sheet.parent.height : 0) - chromeHeight - 140)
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

            // The extra barcodes.
            Rectangle { width: parent.width; height: 1; color: AppTokens.border }
            Text {
                width: parent.width
                text: sheet.vm ? sheet.vm.t("aliases") : ""
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
            }
            BarcodeCodeRow {
                objectName: "product-barcode-primary-row"
                visible: !!sheet.vm && sheet.vm.savedCode.length > 0
                width: parent.width
                code: sheet.vm ? "\u200E" + sheet.vm.savedCode : ""
                tag: sheet.vm ? sheet.vm.t("primary") : ""
            }
            ProgressBar {
                visible: !!sheet.vm && sheet.vm.aliasesLoading
                width: parent.width; height: 2
                indeterminate: true
            }
            Row {
                anchors.left: parent.left
                visible: !!sheet.vm && !sheet.vm.aliasesLoading && sheet.vm.aliasesLoadError.length > 0
                spacing: 8
                Text {
                    objectName: "product-barcode-aliases-error"
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.vm ? sheet.vm.aliasesLoadError : ""
                    color: AppTokens.inkMuted
                    font.family: "Cairo"; font.pixelSize: 14
                }
                BarcodeTextButton {
                    objectName: "product-barcode-aliases-retry"
                    label: sheet.vm ? sheet.vm.t("retry") : ""
                    hasAction: !!sheet.vm && sheet.vm.online
                    onClicked: sheet.vm.loadAliases()
                }
            }
            Text {
                objectName: "product-barcode-aliases-none"
                width: parent.width
                visible: !!sheet.vm && !sheet.vm.aliasesLoading && sheet.vm.aliasesLoadError.length === 0
                         && sheet.vm.aliasRows.count === 0
                text: sheet.vm ? sheet.vm.aliasesEmptyText : ""
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 14
            }
            Repeater {
                model: sheet.vm && !sheet.vm.aliasesLoading && sheet.vm.aliasesLoadError.length === 0
                       ? sheet.vm.aliasRows : null
                delegate: BarcodeCodeRow {
                    required property string aliasId
                    required code
                    required tag
                    required removing
                    required removeEnabled
                    objectName: "product-barcode-alias-" + aliasId
                    width: parent ? parent.width : 0
                    removable: true
                    removeTooltip: sheet.vm ? sheet.vm.t("aliasRemove") : ""
                    onRemove: sheet.vm.removeAlias(aliasId)
                }
            }
            Repeater {
                model: sheet.vm ? sheet.vm.aliasWarningRows : null
                delegate: ScanQuickAddNote {
                    required text
                    width: parent ? parent.width : 0
                    icon: "warning"
                    color: "#F59E0B"
                }
            }
            Text {
                objectName: "product-barcode-alias-error"
                visible: !!sheet.vm && !sheet.vm.aliasFormOpen && sheet.vm.aliasError.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.vm ? sheet.vm.aliasError : ""
                color: "#EF4444"
                font.family: "Cairo"; font.pixelSize: 14
            }
            BarcodeTextButton {
                objectName: "product-barcode-alias-add"
                anchors.left: parent.left  // mirrored: the start side in Arabic
                visible: !!sheet.vm && !sheet.vm.aliasFormOpen
                label: sheet.vm ? sheet.vm.t("aliasAdd") : ""
                hasAction: !!sheet.vm && sheet.vm.canOpenAliasForm
                onClicked: sheet.vm.openAliasForm()
            }
            Column {
                visible: !!sheet.vm && sheet.vm.aliasFormOpen
                width: parent.width
                spacing: 10
                Row {
                    anchors.left: parent.left
                    spacing: 8
                    Repeater {
                        model: ["manufacturer", "internal", "supplier"]
                        delegate: PosFilterChip {
                            required property string modelData
                            objectName: "product-barcode-alias-kind-" + modelData
                            label: sheet.vm ? sheet.vm.t(modelData === "internal" ? "kindInternal"
                                                        : modelData === "supplier" ? "kindSupplier" : "kindManufacturer") : ""
                            selected: !!sheet.vm && sheet.vm.aliasKind === modelData
                            opacity: sheet.vm && sheet.vm.aliasSaving ? 0.5 : 1
                            onClicked: if (sheet.vm) sheet.vm.aliasKind = modelData
                        }
                    }
                }
                QuickAddField {
                    id: aliasField
                    objectName: "product-barcode-alias-field"
                    width: parent.width
                    label: sheet.vm ? sheet.vm.t("aliasField") : ""
                    hint: sheet.vm ? sheet.vm.t("listening") : ""
                    errorText: sheet.vm ? sheet.vm.aliasError : ""
                    ltr: true
                    alignment: TextInput.AlignLeft
                    maximumLength: 64
                    fieldEnabled: !!sheet.vm && !sheet.vm.aliasSaving
                    onTextChanged: if (sheet.vm && text !== sheet.vm.aliasInput) sheet.vm.aliasInput = text
                    onSubmitted: if (sheet.vm && sheet.vm.canAlias) sheet.vm.addAlias()
                }
                Row {
                    anchors.left: parent.left
                    spacing: 12
                    PosPrimaryButton {
                        objectName: "product-barcode-alias-save"
                        label: sheet.vm ? sheet.vm.t("aliasSave") : ""
                        busy: !!sheet.vm && sheet.vm.aliasSaving
                        hasAction: !!sheet.vm && sheet.vm.aliasSaveEnabled
                        onClicked: sheet.vm.addAlias()
                    }
                    BarcodeTextButton {
                        objectName: "product-barcode-alias-cancel"
                        anchors.verticalCenter: parent.verticalCenter
                        label: sheet.vm ? sheet.vm.t("cancel") : ""
                        hasAction: !!sheet.vm && !sheet.vm.aliasSaving
                        onClicked: sheet.vm.closeAliasForm()
                    }
                }
            }

            // The packs: shown once read with packs, or when the read failed.
            Column {
                objectName: "product-barcode-packs"
                visible: !!sheet.vm && sheet.vm.packsShown
                width: parent.width
                spacing: 10
                Rectangle { width: parent.width; height: 1; color: AppTokens.border }
                Text {
                    width: parent.width
                    text: sheet.vm ? sheet.vm.t("packs") : ""
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                }
                Row {
                    anchors.left: parent.left
                    visible: !!sheet.vm && sheet.vm.packsLoadError.length > 0
                    spacing: 8
                    Text {
                        objectName: "product-barcode-packs-error"
                        anchors.verticalCenter: parent.verticalCenter
                        text: sheet.vm ? sheet.vm.packsLoadError : ""
                        color: AppTokens.inkMuted
                        font.family: "Cairo"; font.pixelSize: 14
                    }
                    BarcodeTextButton {
                        objectName: "product-barcode-packs-retry"
                        label: sheet.vm ? sheet.vm.t("retry") : ""
                        hasAction: !!sheet.vm && sheet.vm.online && !sheet.vm.packsLoading
                        onClicked: sheet.vm.loadPacks()
                    }
                }
                Repeater {
                    model: sheet.vm && sheet.vm.packsLoadError.length === 0 ? sheet.vm.packRows : null
                    delegate: BarcodePackRow {
                        width: parent ? parent.width : 0
                        vm: sheet.vm
                    }
                }
            }
        }
    }
}
