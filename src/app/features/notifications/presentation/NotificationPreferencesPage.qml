import QtQuick
import QtQuick.Controls
import Velmora

// Each notification event on or off, in the inbox and as a push message,
// in the order the back end lists them.
PosFitPage {
    id: page
    objectName: "page.NotificationPreferencesPage"
    title: Tr.t("Notification Preferences")
    icon: "bell"
    canPop: AppRouter ? AppRouter.canPop() : false
    onBackRequested: if (AppRouter && AppRouter.canPop()) AppRouter.pop()
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    NotificationPreferencesModel {
        id: vm
        till: NotificationPreferencesTill
    }

    AppLoadingIndicator {
        objectName: "notification-prefs-loading"
        visible: vm.loading
        anchors.centerIn: parent
    }

    component Heading: Text {
        width: parent ? parent.width : 0
        color: AppTokens.ink
        font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold
        topPadding: 12; bottomPadding: 4
    }
    component Section: Repeater {
        id: section
        property bool push
        delegate: Item {
            required property string eventKey
            required property string title
            required property bool on
            objectName: "notification-prefs-" + (section.push ? "push-" : "in-app-") + eventKey
            width: list.width
            height: 52
            Text {
                anchors.left: parent.left
                anchors.right: toggle.left; anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: title
                elide: Text.ElideRight
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 15
            }
            Switch {
                id: toggle
                objectName: "notification-prefs-switch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                checked: on
                onToggled: {
                    const wanted = checked
                    checked = Qt.binding(function() { return on })
                    vm.setOn(section.push, eventKey, wanted)
                }
            }
        }
    }

    Flickable {
        visible: !vm.loading
        anchors.fill: parent
        contentHeight: list.height + 24
        clip: true
        Column {
            id: list
            x: Math.max(0, (parent.width - width) / 2)
            width: Math.min(parent.width, 720)
            Heading { objectName: "notification-prefs-in-app"; text: Tr.t("In-App") }
            Section { model: vm.inApp; push: false }
            Rectangle { width: parent.width; height: 1; color: AppTokens.border }
            Heading { objectName: "notification-prefs-push"; text: Tr.t("Push") }
            Section { model: vm.push; push: true }
            Text {
                width: parent.width
                topPadding: 16
                text: Tr.t("Telegram is manager-only")
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 12; font.italic: true
                wrapMode: Text.Wrap
            }
        }
    }
}
