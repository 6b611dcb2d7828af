import QtQuick
import Velmora

// The strip at the top of a forced password change: the warning colour at
// 15 % under a warning icon and the notice, both in the warning-text colour.
Rectangle {
    id: banner
    objectName: "forceChangeBanner"
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(icon.height, text.implicitHeight) + 20
    color: Qt.rgba(AppTokens.warning.r, AppTokens.warning.g, AppTokens.warning.b, 0.15)
    KitIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 20; height: 20
        name: "warning"
        color: AppTokens.warningInk
    }
    Text {
        horizontalAlignment: Text.AlignLeft
        id: text
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.WordWrap
        text: Tr.t("auth_pw_forced_banner")
        color: AppTokens.warningInk
        font.family: Typography.bodyLg.font.family
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
}
