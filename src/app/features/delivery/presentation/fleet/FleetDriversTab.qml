import QtQuick
import QtQuick.Controls
import Velmora

// The store's drivers: a search that applies when submitted, the filter,
// and one card a driver with its menu; adding is always at hand.
Item {
    id: tab
    property QtObject vm: null

    Item {
        id: controls
        width: parent.width
        // Side by side when there is room, else the filter under the search.
        readonly property bool stacked: width < 700
        height: stacked ? 52 + 8 + 40 : 52
        PosSearchField {
            id: search
            objectName: "fleet.search"
            anchors.left: parent.left
            width: controls.stacked ? parent.width : parent.width - filters.width - 12
            hint: Tr.t("delivery.fleet.search")
            onAccepted: if (tab.vm) tab.vm.submitSearch(text)
        }
        Row {
            id: filters
            anchors.right: controls.stacked ? undefined : parent.right
            anchors.left: controls.stacked ? parent.left : undefined
            y: controls.stacked ? 60 : 6
            spacing: 8
            Repeater {
                model: ["delivery.fleet.all", "delivery.fleet.active", "delivery.fleet.deactivated"]
                PosFilterChip {
                    required property var modelData
                    required property int index
                    objectName: "fleet.filter." + index
                    label: Tr.t(modelData)
                    selected: !!tab.vm && tab.vm.filter === index
                    onClicked: if (tab.vm) tab.vm.chooseFilter(index)
                }
            }
        }
    }

    Item {
        id: listArea
        anchors.top: controls.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            objectName: "fleet.drivers.loading"
            anchors.centerIn: parent
            visible: !!tab.vm && tab.vm.driversPhase === "loading"
            running: visible
        }
        ReportMessage {
            objectName: "fleet.drivers.message"
            anchors.fill: parent
            visible: !!tab.vm && (tab.vm.driversPhase === "failure" || tab.vm.driversPhase === "empty")
            message: tab.vm ? tab.vm.driversMessage : ""
            retryable: !!tab.vm && tab.vm.driversRetry
            onRetry: tab.vm.reloadDrivers()
        }
        AppPullToRefresh {
            id: pull
            anchors.fill: parent
            visible: !!tab.vm && tab.vm.driversPhase === "list"
            flickable: list
            onRefresh: { tab.vm.reloadDrivers(); pull.done() }
            ListView {
                id: list
                objectName: "fleet.drivers.list"
                anchors.fill: parent
                spacing: 8
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                model: tab.vm ? tab.vm.drivers : null
                delegate: FleetDriverCard {
                    width: ListView.view.width
                    vm: tab.vm
                }
                // Room under the last card for the add button.
                footer: Item { width: 1; height: 80 }
            }
        }
    }

    AppButton {
        objectName: "fleet.addDriver"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        icon: "person_add"
        label: Tr.t("delivery.fleet.addDriver")
        onClicked: if (tab.vm) tab.vm.addDriver()
    }
}
