import QtQuick
import Velmora

// One in-app notice drawn as a banner. Small form: the sticky warning look
// the sync-only layer uses; the other kinds arrive with the notices.
Rectangle {
    id: banner
    property string text
    property string kind: "warning"

    implicitHeight: Math.max(48, label.implicitHeight + 16)
    radius: 12
    color: "#FFF7ED"
    border.color: "#F97316"
    border.width: 1

    Accessible.role: Accessible.AlertMessage
    Accessible.name: banner.text

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        text: banner.text
        color: "#7C2D12"
        font.family: "Cairo"
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }
}
