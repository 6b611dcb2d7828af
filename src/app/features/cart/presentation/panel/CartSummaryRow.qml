import QtQuick
import Velmora

// A label on the start side and its value after it; the value always runs
// left to right, so a sign stays in front of the amount.
Item {
    id: row
    property string label
    property string value
    property color valueColor: AppTokens.ink
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 6
    Text {
        id: labelText
        anchors.left: parent.left
        anchors.right: valueText.left; anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignLeft
        text: row.label
        elide: Text.ElideRight
        color: AppTokens.muted
        font.pixelSize: 13
    }
    Text {
        id: valueText
        objectName: "value"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: "\u2066" + row.value + "\u2069"
        color: row.valueColor
        font.pixelSize: 13; font.weight: Font.DemiBold
    }
}
