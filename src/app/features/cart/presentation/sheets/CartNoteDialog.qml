import QtQuick
import QtQuick.Controls
import Velmora

// The note dialog for the order note (lineIndex -1) or one line's note:
// the quick-note chips over the text field, save and cancel. A tap outside
// closes it and the field keeps what was typed.
VoDialogPopup {
    id: dlg
    property var cart
    property int lineIndex: -1

    CartNoteSheetModel {
        id: glue
        prefs: Prefs
        cart: dlg.cart
        lineIndex: dlg.lineIndex
        onBuilt: {
            if (dlg.lineIndex < 0) glue.dialog.openOrderNote()
            else if (!glue.dialog.openLineNote(dlg.lineIndex)) dlg.closeWith(false)
        }
    }
    readonly property var note: glue.dialog
    readonly property var chips: note ? note.quickNotes : null

    Connections {
        target: dlg.note
        function onOpenChanged() { if (dlg.note && !dlg.note.open) dlg.closeWith(true) }
    }
    onFinished: (value) => { if (value === undefined && dlg.note && dlg.note.open) dlg.note.dismiss() }

    VoDialog {
        id: card
        objectName: "cart-sheet-note"
        width: Math.max(320, Math.min(640, (dlg.parent ? dlg.parent.width : 800) / 2)) + 48
        title: dlg.note ? dlg.note.title : ""
        icon: "edit_note"
        closeButton: false
        primaryLabel: Tr.t("Save")
        primaryKey: "cart-sheet-note-save"
        secondaryLabel: Tr.t("Cancel")
        onPrimaryClicked: dlg.note.save()
        onSecondaryClicked: dlg.note.cancel()

        Column {
            width: parent.width
            spacing: 14
            LayoutMirroring.enabled: Tr.isRtl
            LayoutMirroring.childrenInherit: true
            Flow {
                objectName: "cart-sheet-note-chips"
                width: parent.width
                spacing: 8
                Repeater {
                    model: dlg.chips ? dlg.chips.chips : null
                    delegate: Rectangle {
                        id: chip
                        required property int index
                        required property string text
                        required property string kind
                        required property bool selected
                        required property bool removable
                        objectName: kind === "allergy" ? "cart-sheet-note-chip-allergy"
                                  : kind === "save" ? "cart-sheet-note-chip-save"
                                  : "cart-sheet-note-chip-" + text
                        readonly property color tint: kind === "allergy" ? AppTokens.danger : VoDialogKit.colors.button
                        height: 40
                        width: chipRow.implicitWidth + 28
                        radius: 20
                        color: selected ? tint : VoDialogKit.colors.field
                        border.width: 1
                        border.color: selected || kind === "allergy" ? tint : VoDialogKit.colors.border
                        Accessible.role: Accessible.Button
                        Accessible.name: chipLabel.text
                        Accessible.checked: selected
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 6
                            KitIcon {
                                visible: chip.kind === "save"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16; height: 16
                                name: "edit_note"
                                color: VoDialogKit.colors.title
                            }
                            Text {
                                id: chipLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.kind === "save" ? Tr.t("notes.saveShortcut") : chip.text
                                color: chip.selected ? "white" : (chip.kind === "allergy" ? AppTokens.danger : VoDialogKit.colors.title)
                                font.family: "Cairo"; font.pixelSize: 14
                                font.weight: chip.kind === "allergy" || chip.selected ? Font.Bold : Font.Medium
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: dlg.chips.tap(chip.index)
                            onPressAndHold: if (chip.removable) dlg.chips.longPress(chip.index)
                        }
                    }
                }
            }
            TextArea {
                id: field
                objectName: "cart-sheet-note-field"
                width: parent.width
                height: Math.max(56, Math.min(contentHeight + topPadding + bottomPadding, 120))
                wrapMode: TextEdit.Wrap
                placeholderText: Tr.t("Add Notes")
                font.family: "Cairo"; font.pixelSize: 15
                text: dlg.note ? dlg.note.text : ""
                onTextChanged: {
                    if (dlg.note && text !== dlg.note.text) dlg.note.text = text
                }
                // A chip changed the text: the cursor goes to its end.
                Connections {
                    target: dlg.note
                    function onTextChanged() { if (field.text === dlg.note.text) field.cursorPosition = field.length }
                }
                background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.color: VoDialogKit.colors.border }
            }
        }
    }
}
