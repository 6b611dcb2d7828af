import QtQuick
import Velmora.Core

// A label and its value at the end.
Item {
    property string label
    property string value
    property color valueColor: "transparent"
    property bool emphasised: false
    implicitHeight: Math.max(l.implicitHeight, v.implicitHeight) + 10
    Text {
        id: l
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - v.implicitWidth - 12
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        text: parent.label
        color: VoDialogKit.colors.body
        font.family: "Cairo"; font.pixelSize: parent.emphasised ? 16 : 14
    }
    Text {
        id: v
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: parent.value
        color: parent.valueColor.a > 0 ? parent.valueColor : VoDialogKit.colors.title
        font.family: "Inter"; font.pixelSize: parent.emphasised ? 20 : 15; font.weight: Font.ExtraBold
    }
}
