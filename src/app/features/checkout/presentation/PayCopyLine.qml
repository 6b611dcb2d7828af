import QtQuick
import QtQuick.Controls
import Velmora

// A label with its value and a copy button.
Item {
    id: line
    property string label
    property string value
    property string tooltip
    implicitHeight: 56
    Column {
        anchors.left: parent.left
        anchors.right: copy.left
        anchors.verticalCenter: parent.verticalCenter
        Text { text: line.label; color: ColorManager.mutedOr("#64748B"); font.pixelSize: 12 }
        Text {
            width: parent.width
            LayoutMirroring.enabled: false
            text: line.value
            color: ColorManager.inkColor
            font.pixelSize: 20
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }
    Button {
        id: copy
        objectName: line.objectName + "-copy"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: "⧉"
        ToolTip.text: line.tooltip
        ToolTip.visible: hovered
        onClicked: PayScreen.copy(line.value)
    }
}
