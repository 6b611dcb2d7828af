import QtQuick
import QtQuick.Controls
import Velmora.Core

// Pick a reason and write a note. `answered` carries {reason, note,
// reasonCode, auditText}, or null when the cashier backs out.
VoDialogPopup {
    id: dlg
    property string title
    property string message
    property string confirmLabel
    property string icon: "cancel"
    property string tone: "danger"
    property string cancelLabel: Tr.t("voDialog.back")
    property string confirmKey: "voDialog.primary"
    property alias noteRequired: rm.noteRequired
    property alias reasons: rm.reasons
    readonly property VoReasonDialogModel reasonModel: rm
    signal answered(var result)
    onFinished: (value) => dlg.answered(value === undefined ? null : value)

    VoReasonDialogModel { id: rm }

    VoDialog {
        id: card
        objectName: "voReasonDialog"
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        title: dlg.title
        message: dlg.message
        icon: dlg.icon
        tone: dlg.tone
        primaryLabel: dlg.confirmLabel
        primaryKey: dlg.confirmKey
        secondaryLabel: dlg.cancelLabel
        onPrimaryClicked: {
            const r = rm.submitForView()
            if (r.auditText !== undefined) dlg.closeWith(r)
        }
        onSecondaryClicked: dlg.closeWith(undefined)
        onCloseClicked: dlg.closeWith(undefined)

        Column {
            width: parent.width
            spacing: 0
            Text {
                visible: rm.reasonRows.count > 0
                text: Tr.t("voDialog.pickReason")
                color: card.c.body
                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
            }
            Item { width: 1; height: rm.reasonRows.count > 0 ? 10 : 0 }
            Flow {
                visible: rm.reasonRows.count > 0
                width: parent.width
                spacing: 10
                Repeater {
                    model: rm.reasonRows
                    delegate: VoChoiceChip {
                        required property string code
                        required property string labelKey
                        // The chip's own properties, filled from the roles.
                        required icon
                        required selected
                        objectName: "voReason." + code
                        label: Tr.t(labelKey)
                        onTapped: rm.select(code)
                    }
                }
            }
            Text {
                objectName: "voReason.reasonError"
                visible: rm.showReasonError
                topPadding: 8
                text: Tr.t("voDialog.reasonRequired")
                color: card.c.dark ? "#FCA5A5" : "#B91C1C"
                font.family: "Cairo"; font.pixelSize: 13
            }
            Item { width: 1; height: rm.reasonRows.count > 0 ? 18 : 0 }
            Text {
                text: rm.noteNeeded ? Tr.t("voDialog.noteLabelRequired") : Tr.t("voDialog.noteLabelOptional")
                color: card.c.body
                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                bottomPadding: 6
            }
            TextArea {
                id: note
                objectName: "voReason.note"
                width: parent.width
                height: Math.max(2 * 24 + 24, Math.min(4 * 24 + 24, implicitHeight))
                wrapMode: TextEdit.Wrap
                placeholderText: Tr.t("voDialog.noteHint")
                placeholderTextColor: Qt.rgba(card.c.body.r, card.c.body.g, card.c.body.b, 0.7)
                color: card.c.title
                font.pixelSize: 15
                font.family: "Cairo"
                text: rm.note
                onTextChanged: {
                    if (text.length > 255) { text = text.substring(0, 255); return }
                    rm.note = text
                }
                background: Rectangle {
                    radius: 12
                    color: card.c.field
                    readonly property color danger: card.c.dark ? "#FCA5A5" : "#B91C1C"
                    border.color: rm.showNoteError ? danger : (note.activeFocus ? VoDialogKit.tone("neutral") : card.c.border)
                    border.width: note.activeFocus ? 1.6 : 1
                }
            }
            Row {
                width: parent.width
                Text {
                    objectName: "voReason.noteError"
                    width: parent.width - counter.width
                    visible: rm.showNoteError
                    text: Tr.t("voDialog.noteRequired")
                    color: card.c.dark ? "#FCA5A5" : "#B91C1C"
                    font.family: "Cairo"; font.pixelSize: 12
                }
                Text {
                    id: counter
                    text: note.length + "/255"
                    color: card.c.body
                    font.pixelSize: 11
                }
            }
        }
    }
}
