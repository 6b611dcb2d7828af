import QtQuick
import QtQuick.Controls
import Velmora

// The policy line of the discount and price sheets: a progress bar while
// the policy loads, then the needs-online, over-limit or within-limit line.
Item {
    id: line
    property string status
    property string text
    implicitHeight: status === "none" ? 0 : 28
    visible: status !== "none"
    ProgressBar { visible: line.status === "loading"; indeterminate: true; width: parent.width; anchors.verticalCenter: parent.verticalCenter }
    Row {
        visible: line.status !== "loading"
        spacing: 8
        anchors.verticalCenter: parent.verticalCenter
        readonly property color tint: line.status === "withinLimit" ? AppTokens.success : AppTokens.warning
        KitIcon {
            width: 18; height: 18
            anchors.verticalCenter: parent.verticalCenter
            name: line.status === "needsOnline" ? "wifi_off" : line.status === "overLimit" ? "lock" : "check_circle"
            color: parent.tint
        }
        Text { text: line.text; color: parent.tint; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold }
    }
}
