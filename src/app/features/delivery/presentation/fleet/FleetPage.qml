import QtQuick
import QtQuick.Controls
import Velmora

// The store's own fleet: its overview and, for a user who may manage the
// fleet, its drivers. The drivers tab is built when first chosen.
PosFitPage {
    id: page
    objectName: "page.FleetPage"
    property bool canManage: false
    property string currency: "SAR"
    property int tab: 0
    property bool driversBuilt: false
    title: Tr.t("delivery.fleet.title")
    icon: "delivery"
    canPop: AppRouter ? AppRouter.canPop() : false
    onBackRequested: if (AppRouter && AppRouter.canPop()) AppRouter.pop()
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    FleetPageModel {
        id: vm
        till: FleetTill
        canManage: page.canManage
        currency: page.currency
    }
    readonly property alias vm: vm

    function chooseTab(i) {
        if (i === 1) page.driversBuilt = true
        page.tab = i
    }

    Row {
        id: tabs
        objectName: "fleet.tabs"
        visible: page.canManage
        width: parent.width
        height: visible ? 44 : 0
        spacing: 8
        PosFilterChip {
            objectName: "fleet.tab.overview"
            label: Tr.t("delivery.fleet.overview")
            selected: page.tab === 0
            onClicked: page.chooseTab(0)
        }
        PosFilterChip {
            objectName: "fleet.tab.drivers"
            label: Tr.t("delivery.fleet.drivers")
            selected: page.tab === 1
            onClicked: page.chooseTab(1)
        }
    }

    FleetOverviewTab {
        anchors.top: tabs.bottom
        anchors.topMargin: page.canManage ? 8 : 0
        anchors.bottom: parent.bottom
        width: parent.width
        visible: page.tab === 0
        vm: vm
    }

    Loader {
        anchors.top: tabs.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        active: page.canManage && page.driversBuilt
        visible: page.tab === 1
        sourceComponent: FleetDriversTab { vm: page.vm }
    }

    Loader {
        active: !!vm.driverDialog
        sourceComponent: FleetDriverDialog {
            parent: Overlay.overlay
            vm: page.vm.driverDialog
            Component.onCompleted: open()
        }
    }
    Loader {
        active: !!vm.resetDialog
        sourceComponent: FleetResetPasswordDialog {
            parent: Overlay.overlay
            vm: page.vm.resetDialog
            Component.onCompleted: open()
        }
    }
    Loader {
        active: !!vm.passwordDialog
        sourceComponent: FleetTemporaryPasswordDialog {
            parent: Overlay.overlay
            vm: page.vm.passwordDialog
            Component.onCompleted: open()
        }
    }
}
