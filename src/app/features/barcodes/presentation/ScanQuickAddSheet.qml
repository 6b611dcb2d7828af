import QtQuick
import QtQuick.Controls
import Velmora

// A scanned code no product has: first what happened, then a name, a
// price, a category and (for a store that weighs) the weight switch; Save
// makes the product and the menu puts it in the cart.
VoSheet {
    id: sheet
    objectName: "quick-add-sheet"
    property QtObject reply
    property var model
    readonly property var vm: model
    dismissible: !(vm && vm.saving)
    onFinished: (value) => { if (vm) vm.detach(); if (reply) reply.take(value) }
    onOpened: if (vm && vm.formShown) nameField.input.forceActiveFocus()

    Connections {
        target: sheet.vm
        function onCloseRequested(withProduct) { sheet.closeWith(withProduct) }
    }

    VoDialog {
        id: card
        asSheet: true
        width: sheet.width
        maxWidth: sheet.width
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        icon: "qr_code_scanner"
        tone: "neutral"
        title: sheet.vm ? sheet.vm.title : ""
        busy: sheet.vm ? sheet.vm.saving : false
        primaryLabel: !sheet.vm ? "" : sheet.vm.formShown ? sheet.vm.t("qaSave") : sheet.vm.t("qaAddNew")
        primaryKey: sheet.vm && sheet.vm.formShown ? "quick-add-save" : "quick-add-start"
        primaryEnabled: !!sheet.vm && (sheet.vm.formShown ? sheet.vm.canSave : !sheet.vm.blocked)
        secondaryLabel: sheet.vm && !sheet.vm.formShown ? sheet.vm.t("cancel") : ""
        onPrimaryClicked: {
            if (!sheet.vm) return
            if (sheet.vm.formShown) {
                sheet.vm.save()
            } else {
                sheet.vm.startForm()
                if (sheet.vm.formShown) nameField.input.forceActiveFocus()
            }
        }
        onSecondaryClicked: sheet.closeWith(false)
        onCloseClicked: if (!(sheet.vm && sheet.vm.saving)) sheet.closeWith(false)

        Column {
            width: parent ? parent.width : 480
            spacing: 14

            // The intro.
            Text {
                objectName: "quick-add-hint"
                visible: !!sheet.vm && !sheet.vm.formShown
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.vm ? sheet.vm.t("qaMissHint") : ""
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 16
            }
            ScanQuickAddNote {
                objectName: "quick-add-blocked"
                visible: !!sheet.vm && !sheet.vm.formShown && sheet.vm.blocked
                width: parent.width
                icon: sheet.vm ? sheet.vm.blockIcon : ""
                text: sheet.vm ? sheet.vm.blockNote : ""
                color: AppTokens.inkMuted
            }

            // The form.
            QuickAddField {
                id: nameField
                objectName: "quick-add-name"
                visible: !!sheet.vm && sheet.vm.formShown
                width: parent.width
                label: sheet.vm ? sheet.vm.t("qaName") : ""
                errorText: sheet.vm ? sheet.vm.nameError : ""
                maximumLength: 120
                fieldEnabled: !(sheet.vm && sheet.vm.saving)
                onTextChanged: if (sheet.vm && text !== sheet.vm.name) sheet.vm.name = text
                onSubmitted: priceField.input.forceActiveFocus()
            }
            QuickAddField {
                id: priceField
                objectName: "quick-add-price"
                visible: !!sheet.vm && sheet.vm.formShown
                width: parent.width
                label: sheet.vm ? sheet.vm.t("qaPrice") : ""
                errorText: sheet.vm ? sheet.vm.priceError : ""
                ltr: true
                alignment: TextInput.AlignLeft
                maximumLength: 10
                inputHints: Qt.ImhFormattedNumbersOnly
                validator: LatinDecimalValidator {}
                fieldEnabled: !(sheet.vm && sheet.vm.saving)
                onTextChanged: if (sheet.vm && text !== sheet.vm.price) sheet.vm.price = text
                onSubmitted: if (sheet.vm && sheet.vm.canSave) sheet.vm.save()
            }
            Column {
                visible: !!sheet.vm && sheet.vm.formShown
                width: parent.width
                spacing: 8
                Text {
                    width: parent.width
                    text: sheet.vm ? sheet.vm.t("qaCategory") : ""
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                }
                Flow {
                    visible: !!sheet.vm && sheet.vm.hasCategories
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: sheet.vm ? sheet.vm.categories : null
                        delegate: PosFilterChip {
                            required property string categoryId
                            required label
                            required selected
                            objectName: "quick-add-category-" + categoryId
                            enabled: !(sheet.vm && sheet.vm.saving)
                            onClicked: sheet.vm.toggleCategory(categoryId)
                        }
                    }
                }
                Text {
                    objectName: "quick-add-category-auto"
                    visible: !!sheet.vm && !sheet.vm.hasCategories
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: sheet.vm ? sheet.vm.t("qaCategoryAuto") : ""
                    color: AppTokens.inkMuted
                    font.family: "Cairo"; font.pixelSize: 14
                }
                Text {
                    objectName: "quick-add-category-error"
                    visible: !!sheet.vm && sheet.vm.categoryError.length > 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: sheet.vm ? sheet.vm.categoryError : ""
                    color: AppTokens.danger
                    font.family: "Cairo"; font.pixelSize: 14
                }
            }
            Row {
                visible: !!sheet.vm && sheet.vm.formShown && sheet.vm.showWeight
                width: parent.width
                spacing: 12
                Text {
                    width: parent.width - weightSwitch.width - parent.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.vm ? sheet.vm.t("qaByWeight") : ""
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 15
                }
                Switch {
                    id: weightSwitch
                    objectName: "quick-add-weight"
                    checked: !!sheet.vm && sheet.vm.byWeight
                    enabled: !(sheet.vm && sheet.vm.saving)
                    onToggled: if (sheet.vm) sheet.vm.byWeight = checked
                }
            }
            ScanQuickAddNote {
                objectName: "quick-add-offline"
                visible: !!sheet.vm && sheet.vm.formShown && !sheet.vm.online
                width: parent.width
                icon: "cloud_off"
                text: sheet.vm ? sheet.vm.t("qaNeedsNet") : ""
                color: AppTokens.inkMuted
            }
            ScanQuickAddNote {
                objectName: "quick-add-error"
                visible: !!sheet.vm && sheet.vm.formShown && sheet.vm.generalError.length > 0
                width: parent.width
                icon: "info"
                text: sheet.vm ? sheet.vm.generalError : ""
                color: AppTokens.danger
            }
            ScanQuickAddNote {
                objectName: "quick-add-already"
                visible: !!sheet.vm && sheet.vm.alreadyNotice.length > 0
                width: parent.width
                icon: "check_circle"
                text: sheet.vm ? sheet.vm.alreadyNotice : ""
                color: AppTokens.success
            }
        }
    }
}
