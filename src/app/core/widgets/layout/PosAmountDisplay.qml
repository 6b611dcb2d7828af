import QtQuick
import Velmora.Core

// A large amount read-out: label, amount and currency (left to right in
// every language, scaled down to fit), and an optional error line.
Rectangle {
    id: box
    property string label
    property string amount
    property string currencyLabel
    property string errorText
    readonly property var c: VoDialogKit.colors
    readonly property color danger: { c; return VoDialogKit.tone("danger") }
    implicitHeight: col.implicitHeight + 24
    radius: 14
    color: c.field
    border.width: errorText.length ? 1.5 : 1
    border.color: errorText.length ? danger : c.border
    Column {
        id: col
        x: 16; y: 12
        width: parent.width - 32
        spacing: 4
        Text { width: parent.width; text: box.label; color: box.c.body; font.pixelSize: 13; font.family: "Cairo" }
        Item {
            width: parent.width
            height: 44
            LayoutMirroring.enabled: false
            Row {
                id: amountRow
                spacing: 8
                scale: Math.min(1, parent.width / Math.max(1, implicitWidth))
                transformOrigin: Item.Left
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: box.amount.length ? box.amount : "0"
                    color: box.amount.length ? box.c.title : box.c.body
                    font.family: "Inter"; font.pixelSize: 34; font.weight: Font.ExtraBold
                }
                Text { text: box.currencyLabel; color: box.c.body; font.pixelSize: 16; font.weight: Font.Bold; anchors.baseline: parent.children[0].baseline }
            }
        }
        Text { visible: box.errorText.length > 0; width: parent.width; text: box.errorText; color: box.danger; font.pixelSize: 13; font.weight: Font.Bold }
    }
}
