import QtQuick
import QtQuick.Controls
import Velmora

// The refund choice over a RefundChoiceSheet (`sheet`): the tender the money
// goes back on, its hint, and the whole order or some of its lines. It rises
// from the bottom; a tap outside or Escape dismisses it.
Popup {
    id: popup
    property var sheet
    modal: true
    dim: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 560) : 560
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: body.implicitHeight + 48
    padding: 0
    readonly property var c: VoDialogKit.colors
    background: Rectangle { color: popup.c.surface; radius: 20 }
    Overlay.modal: Rectangle { color: VoDialogKit.barrierColor }
    onClosed: if (popup.sheet) popup.sheet.dismiss()
    focus: true

    contentItem: Item {
        objectName: "refund.sheet"
        // The popup sits on the window's overlay, out of reach of the
        // mirroring the screens under it inherit.
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        Column {
            id: body
            x: 24; y: 24
            width: parent.width - 48
            spacing: 14
            Text {
                width: parent.width
                text: Tr.t("refund.type")
                color: popup.c.title
                font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: Tr.t("refund.backOn")
                color: popup.c.body
                font.family: "Cairo"; font.pixelSize: 15
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: popup.sheet ? popup.sheet.tenders : null
                    delegate: Rectangle {
                        required property string key
                        required property string label
                        required property bool selected
                        objectName: "refund.tender." + key
                        height: 40
                        width: chipText.implicitWidth + 32
                        radius: 20
                        color: selected ? "#CCFBF1" : "transparent"
                        border.color: selected ? "#0F766E" : popup.c.border
                        border.width: 1
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: label
                        Accessible.checked: selected
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: parent.label
                            color: parent.selected ? "#0F766E" : popup.c.title
                            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                        }
                        MouseArea { anchors.fill: parent; onClicked: popup.sheet.select(parent.key) }
                    }
                }
            }
            Text {
                width: parent.width
                text: popup.sheet ? popup.sheet.hint : ""
                color: popup.c.body
                wrapMode: Text.WordWrap
                font.family: "Cairo"; font.pixelSize: 13
            }
            RefundSheetButton {
                objectName: "refund.full"
                width: parent.width
                text: Tr.t("refund.wholeOrder")
                onTapped: popup.sheet.chooseFull()
            }
            RefundSheetButton {
                objectName: "refund.lines"
                width: parent.width
                filled: false
                text: Tr.t("refund.someItems")
                onTapped: popup.sheet.chooseLines()
            }
        }
    }
}
