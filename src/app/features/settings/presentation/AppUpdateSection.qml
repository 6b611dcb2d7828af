import QtQuick
import QtQuick.Controls
import Velmora

// The about-the-app block of the settings: the version, the running patch,
// and the check for updates; each outcome of a check becomes a notice.
Column {
    id: block
    spacing: 0
    AppUpdateSectionModel {
        id: vm
        cubit: SettingsTill ? SettingsTill.appUpdateCubit : null
    }
    Text {
        text: Tr.t("About the app")
        color: AppTokens.ink
        font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold
    }
    Item { width: 1; height: 8 }
    Text {
        objectName: "app_version_label"
        text: vm.versionLabel
        color: AppTokens.inkMuted
        font.family: "Cairo"; font.pixelSize: 14
    }
    Item { visible: vm.patchLabel !== ""; width: 1; height: 4 }
    Text {
        objectName: "app_patch_label"
        visible: vm.patchLabel !== ""
        text: vm.patchLabel
        color: AppTokens.inkMuted
        font.family: "Cairo"; font.pixelSize: 14
    }
    Item { width: 1; height: 12 }
    ItemDelegate {
        objectName: "check_for_updates_tile"
        width: block.width
        padding: 0
        enabled: !vm.busy
        contentItem: Row {
            spacing: 12
            BusyIndicator { visible: vm.busy; running: vm.busy; width: 20; height: 20; anchors.verticalCenter: parent.verticalCenter }
            KitIcon { visible: !vm.busy; name: "sync"; width: 20; height: 20; color: AppTokens.brand; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "check_for_updates_text"
                anchors.verticalCenter: parent.verticalCenter
                text: vm.busy ? Tr.t("Checking for updates…") : Tr.t("Check for updates")
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 15
            }
        }
        onClicked: vm.check()
    }
}
