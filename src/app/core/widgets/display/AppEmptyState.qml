import QtQuick
import Velmora.Core

// Icon, title and optional message (both looked up as keys), and an
// optional action button, centred.
Item {
    id: root
    property string icon: "inbox"
    property string title
    property string message
    property string actionLabel
    signal actionClicked()
    implicitHeight: col.implicitHeight + 64
    implicitWidth: 320
    Column {
        id: col
        anchors.centerIn: parent
        width: root.width - 64
        KitIcon { width: 64; height: 64; name: root.icon; anchors.horizontalCenter: parent.horizontalCenter; color: Qt.rgba(AppTokens.muted.r, AppTokens.muted.g, AppTokens.muted.b, 0.4) }
        Item { width: 1; height: 20 }
        Text { width: parent.width; text: Tr.t(root.title); horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; font: Typography.titleLg.font; color: AppTokens.ink }
        Item { width: 1; height: root.message.length ? 8 : 0 }
        Text { visible: root.message.length > 0; width: parent.width; text: Tr.t(root.message); horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; font: Typography.bodyMd.font; color: AppTokens.inkMuted }
        Item { width: 1; height: root.actionLabel.length ? 24 : 0 }
        AppButton { visible: root.actionLabel.length > 0; label: root.actionLabel; anchors.horizontalCenter: parent.horizontalCenter; onClicked: root.actionClicked() }
    }
}
