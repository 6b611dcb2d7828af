import QtQuick
import Velmora

// One pack of the barcode sheet: its name and factor, its code, and, when
// its editor is open, the field with Make a barcode, Save and Cancel.
Column {
    id: pack
    property var vm
    required property string packId
    required property string title
    required property string code
    required property bool inactive
    required property bool savedTick
    required property bool editorOpen
    required property string editLabel
    required property bool editEnabled
    objectName: "product-barcode-pack-" + packId
    spacing: 8

    Connections {
        target: pack.vm
        function onChanged() { if (editor.item && editor.item.field.input.text !== pack.vm.packInput) editor.item.field.input.text = pack.vm.packInput }
    }

    Row {
        width: pack.width
        spacing: 10
        Column {
            width: pack.width - (editButton.visible ? editButton.width + 10 : 0)
            spacing: 2
            Text {
                width: parent.width
                elide: Text.ElideRight
                text: pack.title
                color: pack.inactive ? AppTokens.inkMuted : AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
            }
            Text {
                objectName: "product-barcode-pack-code-" + pack.packId
                width: parent.width
                elide: Text.ElideRight
                text: pack.code.length > 0 ? pack.code : (pack.vm ? pack.vm.t("packNoCode") : "")
                color: pack.code.length > 0 && !pack.inactive ? AppTokens.ink : AppTokens.inkMuted
                font.family: pack.code.length > 0 ? "monospace" : "Cairo"; font.pixelSize: 14
            }
            ScanQuickAddNote {
                objectName: "product-barcode-pack-saved-" + pack.packId
                visible: pack.savedTick
                width: parent.width
                icon: "check_circle"
                text: pack.vm ? pack.vm.t("savedTick") : ""
                color: "#10B981"
            }
        }
        BarcodeTextButton {
            id: editButton
            objectName: "product-barcode-pack-edit-" + pack.packId
            visible: !pack.editorOpen
            anchors.verticalCenter: parent.verticalCenter
            label: pack.editLabel
            hasAction: pack.editEnabled
            onClicked: pack.vm.openPack(pack.packId)
        }
    }
    Loader {
        id: editor
        active: pack.editorOpen
        width: pack.width
        sourceComponent: Column {
            property alias field: field
            width: editor.width
            spacing: 10
            QuickAddField {
                id: field
                objectName: "product-barcode-pack-field"
                width: parent.width
                label: pack.vm ? pack.vm.packFieldLabel : ""
                hint: pack.vm ? pack.vm.t("listening") : ""
                errorText: pack.vm ? pack.vm.packError : ""
                ltr: true
                alignment: TextInput.AlignLeft
                maximumLength: 64
                fieldEnabled: !!pack.vm && !pack.vm.packSaving
                Component.onCompleted: if (pack.vm) field.input.text = pack.vm.packInput
                onTextChanged: if (pack.vm && text !== pack.vm.packInput) pack.vm.packInput = text
                onSubmitted: if (pack.vm && pack.vm.canPack) pack.vm.savePack(false)
            }
            PosSecondaryButton {
                objectName: "product-barcode-pack-generate"
                width: parent.width
                label: pack.vm ? pack.vm.t("generate") : ""
                hasAction: !!pack.vm && pack.vm.packGenerateEnabled
                onClicked: pack.vm.savePack(true)
            }
            Row {
                anchors.left: parent.left
                spacing: 12
                PosPrimaryButton {
                    objectName: "product-barcode-pack-save"
                    label: pack.vm ? pack.vm.t("save") : ""
                    busy: !!pack.vm && pack.vm.packSaving
                    hasAction: !!pack.vm && pack.vm.packSaveEnabled
                    onClicked: pack.vm.savePack(false)
                }
                BarcodeTextButton {
                    objectName: "product-barcode-pack-cancel"
                    anchors.verticalCenter: parent.verticalCenter
                    label: pack.vm ? pack.vm.t("cancel") : ""
                    hasAction: !!pack.vm && !pack.vm.packSaving
                    onClicked: pack.vm.closePack()
                }
            }
        }
    }
}
