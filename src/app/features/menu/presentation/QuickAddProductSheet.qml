import QtQuick
import QtQuick.Controls
import Velmora

// The quick add: a product from just a name and a price, filed under a
// category of the store (or «Our products» when it has none). Save closes
// the sheet; Save & add another keeps it open for the next product.
VoDialogPopup {
    id: sheet
    objectName: "menu.quickAdd"
    property QuickAddSheetModel model
    onOpened: nameField.input.forceActiveFocus()

    Connections {
        target: sheet.model
        function onCloseRequested(result) { sheet.closeWith(result) }
        function onFieldsCleared() {
            nameField.input.text = ""
            priceField.input.text = ""
            nameField.input.forceActiveFocus()
        }
    }

    VoDialog {
        maxWidth: 480
        // Over the window, outside the root's mirroring: its own.
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        title: sheet.model ? sheet.model.t("quickAdd.sheet.title") : ""
        message: sheet.model ? sheet.model.t("quickAdd.sheet.message") : ""
        icon: "edit_note"
        tone: "neutral"
        busy: sheet.model ? sheet.model.saving : false
        primaryLabel: sheet.model ? sheet.model.t("quickAdd.sheet.save") : ""
        primaryKey: "menu.quickAdd.save"
        secondaryLabel: sheet.model ? sheet.model.t("quickAdd.sheet.saveAnother") : ""
        onPrimaryClicked: sheet.model.save(false)
        onSecondaryClicked: sheet.model.save(true)
        onCloseClicked: sheet.closeWith(false)

        Column {
            width: parent ? parent.width : 432
            spacing: 14

            Text {
                objectName: "menu.quickAdd.savedCount"
                visible: sheet.model && sheet.model.savedCount > 0
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.model ? sheet.model.t("quickAdd.sheet.savedCount", [sheet.model.savedCount]) : ""
                color: AppTokens.success
                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
            }
            QuickAddField {
                id: nameField
                objectName: "menu.quickAdd.name"
                width: parent.width
                label: sheet.model ? sheet.model.t("quickAdd.sheet.name") : ""
                errorText: sheet.model ? sheet.model.nameError : ""
                hint: sheet.model ? sheet.model.t("quickAdd.sheet.nameHint") : ""
                maximumLength: 190
                onTextChanged: if (sheet.model && text !== sheet.model.name) sheet.model.name = text
                onSubmitted: priceField.input.forceActiveFocus()
            }
            QuickAddField {
                id: priceField
                objectName: "menu.quickAdd.price"
                width: parent.width
                label: sheet.model ? sheet.model.t("quickAdd.sheet.price") : ""
                errorText: sheet.model ? sheet.model.priceError : ""
                ltr: true
                alignment: TextInput.AlignLeft
                inputHints: Qt.ImhFormattedNumbersOnly
                validator: LatinDecimalValidator {}
                onTextChanged: if (sheet.model && text !== sheet.model.price) sheet.model.price = text
                onSubmitted: sheet.model.save(false)
            }
            Column {
                visible: sheet.model && sheet.model.hasCategories
                width: parent.width
                spacing: 6
                Text {
                    width: parent.width
                    text: sheet.model ? sheet.model.t("quickAdd.sheet.category") : ""
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                }
                ComboBox {
                    id: categoryBox
                    objectName: "menu.quickAdd.category"
                    width: parent.width
                    model: sheet.model ? sheet.model.categories : null
                    textRole: "label"
                    valueRole: "categoryId"
                    enabled: !(sheet.model && sheet.model.saving)
                    currentIndex: sheet.model ? sheet.model.categoryIndex : -1
                    implicitHeight: 52
                    font.family: "Cairo"; font.pixelSize: 16
                    onActivated: sheet.model.categoryId = currentValue
                    background: Rectangle {
                        radius: 10
                        color: AppTokens.surface
                        border.width: categoryBox.activeFocus ? 2 : 1.5
                        border.color: categoryBox.activeFocus ? AppTokens.brand : AppTokens.border
                        opacity: categoryBox.enabled ? 1 : 0.6
                    }
                    contentItem: Text {
                        // The indicator sits at the end side; text padding is not mirrored.
                        readonly property real endPad: categoryBox.indicator.width + 14
                        leftPadding: categoryBox.mirrored ? endPad : 14
                        rightPadding: categoryBox.mirrored ? 14 : endPad
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignLeft
                        text: categoryBox.displayText
                        elide: Text.ElideRight
                        color: AppTokens.ink
                        font: categoryBox.font
                    }
                    delegate: ItemDelegate {
                        required property string label
                        required property int index
                        objectName: "menu.quickAdd.category." + index
                        width: categoryBox.width
                        text: label
                        font.family: "Cairo"; font.pixelSize: 16
                        contentItem: Text { text: label; elide: Text.ElideRight; color: AppTokens.ink; font: parent.font }
                    }
                }
            }
            Text {
                objectName: "menu.quickAdd.categoryNote"
                visible: sheet.model && !sheet.model.hasCategories
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.model ? sheet.model.t("quickAdd.sheet.defaultCategoryNote") : ""
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 13
            }
            Text {
                objectName: "menu.quickAdd.error"
                visible: sheet.model && sheet.model.error.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.model ? sheet.model.error : ""
                color: AppTokens.danger
                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
            }
        }
    }
}
