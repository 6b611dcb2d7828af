import QtQuick
import QtQuick.Controls
import Velmora

// The product area of a store with no products yet: add the first product
// (name and price) or load a ready menu when the cashier may create
// products, else the store dashboard; and a refresh. The dashboard address
// shows for copying when the till could not open it.
Item {
    id: empty
    property var paneTill
    objectName: "menu-empty"

    // Each text in the language of the moment: reading Tr makes a binding
    // follow a change of language.
    function t(key) { return Tr.t ? vm.t(key) : "" }

    EmptyMenuModel {
        id: vm
        till: empty.paneTill
        context: empty
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: Math.min(460, parent.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            spacing: 12

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 88; height: 88; radius: 44
                color: Qt.rgba(AppTokens.accent.r, AppTokens.accent.g, AppTokens.accent.b, 0.12)
                KitIcon { anchors.centerIn: parent; width: 44; height: 44; name: "nav.menu"; color: AppTokens.accent }
            }
            Text {
                objectName: "menu.empty.title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: empty.t("quickAdd.empty.title")
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.Bold
            }
            Text {
                objectName: "menu.empty.body"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: empty.t(vm.canQuickAdd ? "quickAdd.empty.bodyAllowed" : "quickAdd.empty.bodyDashboard")
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 15
            }
            Item { width: 1; height: 8 }
            AppButton {
                objectName: "menu.empty.quickAdd"
                visible: vm.canQuickAdd
                fullWidth: true; size: "lg"
                label: empty.t("quickAdd.empty.quickAdd")
                onClicked: vm.quickAdd()
            }
            AppButton {
                objectName: "menu.empty.starterMenu"
                visible: vm.canQuickAdd
                fullWidth: true; size: "lg"; variant: "outline"
                label: empty.t("quickAdd.empty.starterMenu")
                onClicked: vm.starterMenu()
            }
            AppButton {
                objectName: "menu.empty.addProduct"
                visible: !vm.canQuickAdd
                fullWidth: true; size: "lg"
                label: empty.t("quickAdd.empty.addProduct")
                onClicked: vm.openDashboard()
            }
            AppButton {
                objectName: "menu.empty.refresh"
                fullWidth: true; size: "lg"; variant: "outline"
                label: empty.t("quickAdd.empty.refresh")
                loading: vm.refreshing
                onClicked: vm.refresh()
            }
            AppButton {
                objectName: "menu.empty.dashboard"
                visible: vm.canQuickAdd
                fullWidth: true; size: "sm"; variant: "text"
                label: empty.t("quickAdd.empty.dashboard")
                onClicked: vm.openDashboard()
            }
            Column {
                objectName: "menu.empty.link"
                visible: vm.showDashboardLink
                width: parent.width
                spacing: 4
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: empty.t("quickAdd.empty.linkLead")
                    color: AppTokens.inkMuted
                    font.family: "Cairo"; font.pixelSize: 14
                }
                TextEdit {
                    objectName: "menu.empty.linkText"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    horizontalAlignment: TextEdit.AlignHCenter
                    wrapMode: TextEdit.WrapAnywhere
                    // An address reads left to right in every language.
                    LayoutMirroring.enabled: false
                    text: vm.dashboardUrl
                    color: AppTokens.ink
                    font.pixelSize: 14
                }
            }
        }
    }
}
