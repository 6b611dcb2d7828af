import QtQuick
import QtQuick.Controls
import Velmora

// The plain line editor: the line's name and add-ons, its quantity with
// the two step keys, the note (not for a line the kitchen has), save and
// delete. Opened for one line of the live cart (`cart`, `index`).
VoSheet {
    id: sheet
    property var cart
    property int index: -1

    CartLineEditorSheetModel {
        id: editor
        cart: sheet.cart
        index: sheet.index
        onCloseRequested: sheet.closeWith(true)
    }

    Column {
        id: col
        width: sheet.width
        padding: 24
        topPadding: 12
        spacing: 14
        readonly property real inner: width - 48
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Rectangle { width: 44; height: 5; radius: 3; color: VoDialogKit.colors.border; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            width: col.inner
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("posOrders.editItem")
            color: VoDialogKit.colors.body
            font.family: "Cairo"; font.pixelSize: 13
        }
        Text {
            objectName: "cart-sheet-lineEditor-name"
            width: col.inner
            horizontalAlignment: Text.AlignLeft
            text: editor.name
            maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight
            color: VoDialogKit.colors.title
            font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
        }
        Text {
            visible: editor.addonsText.length > 0
            width: col.inner
            horizontalAlignment: Text.AlignLeft
            text: editor.addonsText
            wrapMode: Text.Wrap
            color: VoDialogKit.colors.body
            font.family: "Cairo"; font.pixelSize: 14
        }
        Item {
            width: col.inner; height: 56
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("posOrders.quantity")
                color: VoDialogKit.colors.title
                font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.DemiBold
            }
            Row {
                anchors.right: parent.right
                spacing: 12
                CartSheetStepKey {
                    objectName: "cart-sheet-lineEditor-less"
                    glyph: "−"
                    tooltip: Tr.t("posOrders.less")
                    active: editor.canLower
                    onTapped: editor.lower()
                }
                Text {
                    objectName: "cart-sheet-lineEditor-quantity"
                    width: 64; height: 56
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    text: String(editor.quantity)
                    color: VoDialogKit.colors.title
                    font.family: "Inter"; font.pixelSize: 24; font.weight: Font.Bold
                }
                CartSheetStepKey {
                    objectName: "cart-sheet-lineEditor-more"
                    glyph: "+"
                    tooltip: Tr.t("posOrders.more")
                    active: true
                    onTapped: editor.raise()
                }
            }
        }
        Column {
            visible: editor.showsNote
            width: col.inner
            spacing: 6
            Text {
                text: Tr.t("posOrders.itemNoteLabel")
                color: VoDialogKit.colors.title
                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
            }
            TextArea {
                objectName: "cart-sheet-lineEditor-note"
                width: parent.width
                height: Math.max(48, Math.min(contentHeight + topPadding + bottomPadding, 96))
                wrapMode: TextEdit.Wrap
                placeholderText: Tr.t("posOrders.itemNoteHint")
                font.family: "Cairo"; font.pixelSize: 15
                text: editor.note
                onTextChanged: if (text !== editor.note) editor.note = text
                background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.color: VoDialogKit.colors.border }
            }
        }
        AppButton {
            objectName: "cart-sheet-lineEditor-save"
            width: col.inner
            label: Tr.t("posOrders.saveEdit")
            onClicked: editor.save()
        }
        AppButton {
            objectName: "cart-sheet-lineEditor-delete"
            width: col.inner
            variant: "text"
            icon: "cancel"
            label: Tr.t("posOrders.deleteItem")
            onClicked: editor.remove()
        }
    }
}
