import QtQuick
import QtQuick.Controls
import Velmora

// The switch of push and in-app notifications; it moves once the push
// messages are done with the change.
Column {
    id: panel
    objectName: "settings-notifications-panel"
    property var till
    property color muted
    property color titleColor
    spacing: 8

    NotificationsPanel {
        id: vm
        till: panel.till
    }

    Text { width: panel.width; text: Tr.t("Notifications status"); color: panel.titleColor; wrapMode: Text.Wrap
           font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Medium }
    Text { width: panel.width; text: Tr.t("Enable to receive push and in-app notifications"); color: panel.muted; wrapMode: Text.Wrap
           font.family: "Cairo"; font.pixelSize: 13 }
    Item {
        width: panel.width
        height: 56
        Text {
            objectName: "settings-notifications-state"
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t(vm.enabled ? "Active" : "Inactive")
            color: panel.titleColor
            font.family: "Cairo"; font.pixelSize: 16
        }
        BusyIndicator {
            visible: vm.busy
            running: visible
            width: 28; height: 28
            anchors.right: toggle.left; anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
        }
        Switch {
            id: toggle
            objectName: "settings-notifications-switch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            enabled: !vm.busy
            checked: vm.enabled
            onToggled: {
                const wanted = checked
                // The switch shows the value in force until the push work is done.
                checked = Qt.binding(function() { return vm.enabled })
                vm.setOn(wanted)
            }
        }
    }
}
