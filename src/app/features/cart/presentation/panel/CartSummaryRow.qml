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
    // The sign stands on its own to the left of the amount in either direction.
    Row {
        id: valueText
        objectName: "value"
        LayoutMirroring.enabled: false
        readonly property bool signed: row.value.startsWith("- ") || row.value.startsWith("+ ")
        // Not mirrored itself, so it takes the end side by hand.
        anchors.right: Tr.isRtl ? undefined : parent.right
        anchors.left: Tr.isRtl ? parent.left : undefined
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text { visible: valueText.signed; text: row.value.charAt(0); color: row.valueColor; font.pixelSize: 13; font.weight: Font.DemiBold }
        Text { text: valueText.signed ? row.value.substring(2) : row.value; color: row.valueColor; font.pixelSize: 13; font.weight: Font.DemiBold }
    }
}
