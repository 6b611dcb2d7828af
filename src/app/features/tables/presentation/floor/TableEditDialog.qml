import QtQuick
import QtQuick.Controls
import Velmora

// The form that creates (no `tableId`) or edits one table: the English and
// Arabic names, the seats and the zone. A new table starts with 4 seats, the
// floor's zone and, once it arrives, the suggested name in whichever name
// field is still blank. The fields are checked when Save is pressed.
VoDialogPopup {
    id: dlg
    objectName: "table-edit-dialog"
    property var model
    property string tableId: ""
    readonly property bool editing: tableId !== ""
    property string zoneId: editing ? model.tableField(tableId, "zoneId") : model.newTableZone()
    property bool checked: false

    Component.onCompleted: {
        if (!editing) model.askSuggestion()
    }
    Connections {
        target: dlg.model
        function onSuggested(nameEn, nameAr) {
            if (dlg.editing) return
            if (nameEnField.text.trim() === "") nameEnField.text = nameEn
            if (nameArField.text.trim() === "") nameArField.text = nameAr
        }
        function onTableSaved(edited) {
            AppNotices.show(dlg.parent, edited ? Tr.t("Updated") : Tr.t("Saved"), {kind: "success"})
            dlg.closeWith(true)
        }
    }
    onFinished: model.clearDialogError()

    VoDialog {
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        title: dlg.editing ? Tr.t("Edit Table") : Tr.t("Create Table")
        icon: "table_restaurant"
        closeButton: false
        primaryLabel: Tr.t("Save")
        primaryKey: "table-edit-save"
        busy: dlg.model.dialogBusy
        primaryEnabled: !dlg.model.dialogBusy
        secondaryLabel: Tr.t("Cancel")
        onPrimaryClicked: {
            dlg.checked = true
            dlg.model.saveTable(dlg.tableId, nameEnField.text, nameArField.text, seatsField.text, dlg.zoneId)
        }
        onSecondaryClicked: if (!dlg.model.dialogBusy) dlg.closeWith(false)
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Column {
            width: parent.width
            spacing: 12
            AppTextField {
                id: nameEnField
                objectName: "table-edit-name-en"
                width: parent.width
                label: Tr.t("Name (English)")
                text: dlg.editing ? dlg.model.tableField(dlg.tableId, "nameEn") : ""
                errorText: dlg.checked ? dlg.model.nameError(text, dlg.tableId) : ""
            }
            AppTextField {
                id: nameArField
                objectName: "table-edit-name-ar"
                width: parent.width
                label: Tr.t("Name (Arabic)")
                text: dlg.editing ? dlg.model.tableField(dlg.tableId, "nameAr") : ""
                errorText: dlg.checked ? dlg.model.nameError(text, dlg.tableId) : ""
            }
            AppTextField {
                id: seatsField
                objectName: "table-edit-seats"
                width: parent.width
                label: Tr.t("Number of seats")
                text: dlg.editing ? dlg.model.tableField(dlg.tableId, "seats") : "4"
                inputHints: Qt.ImhDigitsOnly
                errorText: dlg.checked ? dlg.model.seatsError(text) : ""
            }
            Text {
                text: Tr.t("Zone")
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 13
            }
            Flow {
                objectName: "table-edit-zones"
                width: parent.width
                spacing: 8
                Repeater {
                    model: dlg.model.zoneChoices
                    delegate: PosFilterChip {
                        required property string zoneId
                        required label
                        objectName: "table-edit-zone-" + zoneId
                        selected: dlg.zoneId === zoneId
                        onClicked: dlg.zoneId = zoneId
                    }
                }
            }
            InlineFieldError {
                objectName: "table-edit-error"
                visible: dlg.model.dialogError !== ""
                width: parent.width
                message: dlg.model.dialogError
            }
        }
    }
}
