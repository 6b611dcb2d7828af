import QtQuick
import QtQuick.Controls
import Velmora

// The notifications bell: filled while the inbox is the shown pane, a dot
// while something is unread. A tap runs `tapAction` first (the panel closes
// its overlay or drawer), then opens the inbox.
Item {
    id: bell
    property real iconSize: 24
    property var tapAction: null
    readonly property bool unread: MainScreenParts ? MainScreenParts.unreadNotifications : false
    // "Notifications · new" while something is unread.
    readonly property string label: Tr.t("nav.notifications") + (unread ? " · " + Tr.t("nav.bellNew") : "")
    objectName: "pos-nav-bell"
    implicitWidth: 48
    implicitHeight: 48

    Accessible.role: Accessible.Button
    Accessible.name: bell.label

    KitIcon {
        anchors.centerIn: parent
        width: bell.iconSize
        height: bell.iconSize
        name: "nav.notifications"
        tinted: AdaptiveNavigation ? AdaptiveNavigation.selectedId === "notifications" : false
        color: PosNavColors.text
    }
    Rectangle {
        visible: bell.unread
        width: 8
        height: 8
        radius: 4
        color: ColorManager.accentColor
        x: bell.width / 2 + bell.iconSize / 2 - 6
        y: bell.height / 2 - bell.iconSize / 2
    }
    ToolTip.delay: 600
    ToolTip.visible: area.containsMouse
    ToolTip.text: bell.label
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            if (bell.tapAction) bell.tapAction()
            if (AdaptiveNavigation) AdaptiveNavigation.openNotificationsTab()
        }
    }
}
