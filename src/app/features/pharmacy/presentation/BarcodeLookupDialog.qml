import QtQuick
import QtQuick.Controls
import Velmora

// The barcode button's dialog: a code typed (or scanned into the field) is
// looked up from here; the dialog closes once the lookup has an answer.
VoDialogPopup {
    id: dialog
    objectName: "barcode-lookup-dialog"
    property QtObject reply
    property var model
    readonly property var vm: model
    dismissible: !(vm && vm.busy)
    onFinished: function(value) { if (reply) reply.take(value === undefined ? null : value) }
    onOpened: {
        codeField.input.forceActiveFocus()
        if (vm) vm.shown()
    }

    Connections {
        target: dialog.vm
        function onCloseRequested() { dialog.closeWith(true) }
        function onRetypeRequested() { codeField.input.forceActiveFocus(); codeField.input.selectAll() }
        function onFocusRequested() { codeField.input.forceActiveFocus() }
        function onChanged() { if (codeField.text !== dialog.vm.code) codeField.text = dialog.vm.code }
    }

    VoDialog {
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        maxWidth: 520
        title: dialog.vm ? dialog.vm.title : ""
        icon: "qr_code_scanner"
        tone: "neutral"
        busy: !!dialog.vm && dialog.vm.busy
        primaryLabel: dialog.vm ? dialog.vm.searchText : ""
        primaryKey: "barcode-lookup-find"
        primaryEnabled: !!dialog.vm && !dialog.vm.busy
        secondaryLabel: dialog.vm ? dialog.vm.cancelText : ""
        onPrimaryClicked: if (dialog.vm) dialog.vm.lookup()
        onSecondaryClicked: if (!(dialog.vm && dialog.vm.busy)) dialog.closeWith(undefined)
        onCloseClicked: if (!(dialog.vm && dialog.vm.busy)) dialog.closeWith(undefined)

        QuickAddField {
            id: codeField
            objectName: "barcode-lookup-field"
            width: Math.min(440, (dialog.parent ? dialog.parent.width : 520) - 96)
            text: dialog.vm ? dialog.vm.code : ""
            hint: dialog.vm ? dialog.vm.hint : ""
            errorText: dialog.vm ? dialog.vm.error : ""
            fieldEnabled: !(dialog.vm && dialog.vm.busy)
            ltr: true
            inputHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
            onTextChanged: if (dialog.vm && dialog.vm.code !== text) dialog.vm.code = text
            onSubmitted: if (dialog.vm) dialog.vm.lookup()
        }
    }
}
