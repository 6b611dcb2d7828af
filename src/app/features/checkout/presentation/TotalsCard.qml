import QtQuick
import Velmora

// The split sheet's totals: the live cart's breakdown when it pays the
// cart, then the grand total, the amount due and what was paid.
Rectangle {
    id: card
    objectName: "split-totals"
    property QtObject rows: null
    implicitHeight: list.implicitHeight + 24
    radius: 16
    color: ColorManager.bgLightColor
    border.color: ColorManager.borderOr("#CBD3E1")

    Column {
        id: list
        x: 14
        y: 12
        width: card.width - 28
        spacing: 6
        Repeater {
            model: card.rows
            delegate: Item {
                required property string rowKey
                required property string label
                required property string value
                required property string tone
                required property bool bold
                required property int size
                required property bool divider
                objectName: "split-total-" + rowKey
                width: list.width
                height: divider ? 9 : Math.max(labelText.implicitHeight, valueText.implicitHeight)
                readonly property color shade: tone === "green" ? ColorManager.successOr("#047857")
                                             : tone === "accent" ? ColorManager.accentColor : ColorManager.darkTextColor
                Rectangle {
                    visible: parent.divider
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: ColorManager.borderOr("#CBD3E1")
                }
                Text {
                    id: labelText
                    visible: !parent.divider
                    anchors.left: parent.left
                    text: parent.label
                    color: parent.shade
                    font.pixelSize: parent.size
                    font.weight: parent.bold ? Font.Bold : Font.Normal
                }
                Text {
                    id: valueText
                    objectName: "split-total-value-" + parent.rowKey
                    visible: !parent.divider
                    anchors.right: parent.right
                    text: parent.value
                    color: parent.shade
                    font.pixelSize: parent.size
                    font.weight: parent.bold ? Font.Bold : Font.Normal
                }
            }
        }
    }
}
