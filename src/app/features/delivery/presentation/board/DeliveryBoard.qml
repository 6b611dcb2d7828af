import QtQuick
import QtQuick.Controls
import Velmora

// The orders screen's delivery tab: the in-progress and completed tabs with
// their counts, the status chips, and the deliveries, 20 a page, the next
// asked for 200 px before the end; pulled down, page 1 again.
Item {
    id: board
    objectName: "delivery.board"
    property QtObject settings: null
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    DeliveryBoardModel {
        id: boardModel
        till: DeliveryTill
        settings: board.settings
    }

    Rectangle { anchors.fill: parent; color: AppTokens.canvas }

    Item {
        id: header
        width: parent.width
        height: 64
        Row {
            anchors.left: parent.left; anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Repeater {
                model: 2
                PosFilterChip {
                    objectName: "delivery.tab." + index
                    label: index === 0 ? boardModel.inProgressLabel : boardModel.completedLabel
                    selected: boardModel.group === index
                    onClicked: boardModel.chooseGroup(index)
                }
            }
        }
        // The delivery pages, each opened as a page of its own.
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppButton {
                objectName: "delivery.fleet"
                visible: boardModel.fleetShown
                variant: "outline"
                size: "sm"
                icon: "delivery"
                label: Tr.t("delivery.fleet.title")
                onClicked: if (AppRouter) AppRouter.pushPage("/delivery/fleet",
                                                             { canManage: boardModel.canManageFleet,
                                                               currency: boardModel.storeCurrency })
            }
            AppButton {
                objectName: "delivery.driverCash"
                variant: "outline"
                size: "sm"
                icon: "payments"
                label: Tr.t("delivery.driverCash")
                onClicked: if (AppRouter) AppRouter.pushPage("/delivery/cod")
            }
            AppButton {
                objectName: "delivery.profit"
                variant: "outline"
                size: "sm"
                icon: "receipt"
                label: Tr.t("delivery.profitShort")
                onClicked: if (AppRouter) AppRouter.pushPage("/delivery/profit")
            }
            AppButton {
                objectName: "delivery.refresh"
                variant: "outline"
                size: "sm"
                icon: "refresh"
                label: Tr.t("delivery.refresh")
                onClicked: boardModel.reload()
            }
        }
    }

    ListView {
        id: chipRow
        objectName: "delivery.chips"
        anchors.top: header.bottom
        x: 16
        width: parent.width - 32
        height: 44
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: boardModel.chips
        delegate: PosFilterChip {
            objectName: "delivery.chip." + (wire.length ? wire : "all")
            label: model.label
            selected: model.selected
            onClicked: board.chooseChip(wire)
        }
    }
    function chooseChip(wire) { boardModel.chooseStatus(wire) }

    Item {
        id: listArea
        anchors.top: chipRow.bottom
        anchors.topMargin: 8
        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "delivery.loading"
            anchors.centerIn: parent
            visible: boardModel.phase === "loading"
            running: visible
        }
        ReportMessage {
            objectName: "delivery.message"
            anchors.fill: parent
            visible: boardModel.phase === "failure" || boardModel.phase === "empty"
            message: boardModel.message
            retryable: boardModel.phase === "failure"
            onRetry: boardModel.reload()
        }
        AppPullToRefresh {
            id: pull
            anchors.fill: parent
            visible: boardModel.phase === "list"
            flickable: list
            onRefresh: boardModel.pullRefresh()
            ListView {
                id: list
                objectName: "delivery.list"
                anchors.fill: parent
                anchors.leftMargin: 16; anchors.rightMargin: 16
                spacing: 10
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                // A card gone out of view is kept for the next one that comes
                // in: a page's cards cost a rebinding, not a making.
                reuseItems: true
                model: boardModel.cards
                delegate: DeliveryRowCard {
                    width: ListView.view.width
                    row: model
                    onAssignTapped: board.assignRow(model.uuid)
                }
                footer: Item {
                    width: ListView.view ? ListView.view.width : 0
                    height: boardModel.hasMore ? 56 : 16
                    BusyIndicator {
                        objectName: "delivery.more"
                        anchors.centerIn: parent
                        visible: boardModel.hasMore
                        running: visible
                        width: 32; height: 32
                    }
                }
                onContentYChanged: board.checkEnd()
                onContentHeightChanged: board.checkEnd()
                onHeightChanged: board.checkEnd()
            }
        }
    }
    // Within 200 px of the end, the next page.
    function checkEnd() {
        if (boardModel.phase !== "list" || !boardModel.hasMore) return
        if (list.contentY + list.height >= list.contentHeight + list.originY - 200) boardModel.nearEnd()
    }
    function assignRow(uuid) { boardModel.assign(uuid) }
    Connections {
        target: boardModel
        function onChanged() {
            if (!boardModel.refreshing) pull.done()
            Qt.callLater(board.checkEnd)
        }
    }
}
