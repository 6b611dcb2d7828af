import QtQuick
import QtQuick.Controls
import Velmora

// The orders grid: the skeleton on the first load, else the cards (fixed
// 194-high cells, 1 to 3 columns, built as they scroll into view) under the
// offline banner and over the footer, the thin bar while a refresh runs,
// or the empty state of the list's case. Pull down to refresh.
Item {
    id: view
    property var screen: null
    // Read into a property: an engine no root serves has none.
    readonly property QtObject ordersList: OrdersList
    readonly property int columns: screen ? screen.columnsFor(width) : 1
    readonly property real cellWidth: (width - 24 + 10) / columns

    // The thin bar of a refresh.
    ProgressBar {
        objectName: "orders-refresh-bar"
        z: 2
        width: parent.width; height: 2
        indeterminate: true
        visible: view.screen ? view.screen.refreshing : false
    }

    Grid {
        objectName: "orders-skeleton"
        visible: view.screen ? view.screen.phase === "skeleton" : true
        x: 12; y: 10
        columns: view.columns
        spacing: 10
        Repeater {
            model: 12
            delegate: Rectangle {
                width: view.cellWidth - 10; height: 194; radius: 16
                color: ColorManager.surfaceColor
                border.color: AppTokens.border
                Item {
                    anchors.fill: parent; anchors.margins: 14
                    AppSkeleton { width: 64; height: 22 }
                    AppSkeleton { anchors.right: parent.right; width: 70; height: 24 }
                    AppSkeleton { y: 44; width: 170; height: 14 }
                    AppSkeleton { y: 68; width: 120; height: 14 }
                    AppSkeleton { anchors.bottom: parent.bottom; width: 90; height: 20 }
                    AppSkeleton { anchors.bottom: parent.bottom; anchors.right: parent.right; width: 72; height: 36 }
                }
            }
        }
    }

    GridView {
        id: grid
        objectName: "orders-grid"
        visible: view.screen ? view.screen.phase === "cards" : false
        anchors.fill: parent
        anchors.leftMargin: 12; anchors.rightMargin: 2
        cellWidth: view.cellWidth
        cellHeight: 204
        // Cards are made as they scroll into view, none ahead.
        cacheBuffer: 0
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: view.screen ? view.screen.cards : null
        header: Item {
            width: grid.width
            height: banner.visible ? banner.height + 20 : 10
            Rectangle {
                id: banner
                objectName: "orders-offline-banner"
                visible: view.screen ? view.screen.offlineBanner !== "" : false
                y: 10
                width: parent.width - 10; height: 44; radius: 10
                color: view.screen ? view.screen.toneFill("amber", ColorManager.isDark) : "transparent"
                Text {
                    objectName: "orders-offline-text"
                    x: 12; anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - retry.width - 36
                    text: view.screen ? view.screen.offlineBanner : ""
                    elide: Text.ElideRight
                    color: view.screen ? view.screen.toneInk("amber", ColorManager.isDark) : "black"
                    font.pixelSize: 14
                }
                Button {
                    id: retry
                    objectName: "orders-offline-retry"
                    anchors.right: parent.right; anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    text: Tr.t("ordersScreen.retry")
                    onClicked: view.screen.refresh()
                }
            }
        }
        footer: Item {
            width: grid.width; height: 56
            Row {
                anchors.centerIn: parent
                spacing: 8
                BusyIndicator { visible: view.screen ? view.screen.loadingMore : false; running: visible; width: 20; height: 20 }
                Text {
                    objectName: "orders-footer"
                    text: view.screen ? view.screen.footer : ""
                    color: AppTokens.inkMuted
                    font.pixelSize: 13
                }
            }
        }
        delegate: Item {
            id: cell
            required property string orderId
            required property var model
            width: grid.cellWidth; height: grid.cellHeight
            OrderCard {
                width: cell.width - 10; height: 194
                screen: view.screen
                orderId: cell.model.orderId
                orderNo: cell.model.orderNo
                dayTag: cell.model.dayTag
                demo: cell.model.demo
                age: cell.model.age
                pillText: cell.model.pillText
                pillTone: cell.model.pillTone
                typeIcon: cell.model.typeIcon
                meta: cell.model.meta
                slip: cell.model.slip
                itemsText: cell.model.itemsText
                moreTag: cell.model.moreTag
                contextText: cell.model.contextText
                contextTone: cell.model.contextTone
                contextIcon: cell.model.contextIcon
                printKitchen: cell.model.printKitchen
                kitchenPrinting: cell.model.kitchenPrinting
                total: cell.model.total
                cancelled: cell.model.cancelled
                payText: cell.model.payText
                payTone: cell.model.payTone
                payCheck: cell.model.payCheck
                quick: cell.model.quick
                arrived: cell.model.arrived
                selected: cell.model.selected
                onTapped: view.screen.open(cell.orderId)
                onApproveTapped: view.screen.approve(cell.orderId)
                onCollectTapped: view.screen.collect(cell.orderId)
                onPrintKitchenTapped: view.screen.printKitchen(cell.orderId)
            }
        }
        onContentYChanged: {
            if (!view.screen || !view.ordersList) return
            view.ordersList.onScroll(contentY - originY, Math.max(0, contentHeight - height), Math.max(0, contentHeight - height - (contentY - originY)))
        }
        onDragEnded: if (contentY - originY < -80) view.screen.refresh()
    }

    // The empty states, in a flickable so a pull refreshes here too.
    Flickable {
        id: emptyArea
        objectName: "orders-empty"
        visible: view.screen ? view.screen.phase === "empty" : false
        anchors.fill: parent
        contentHeight: height + 1
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -80) view.screen.refresh()
        Column {
            width: emptyArea.width - 48
            x: 24
            y: Math.max(24, (emptyArea.height - implicitHeight) / 2)
            spacing: 10
            Text {
                objectName: "orders-empty-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: view.screen ? view.screen.emptyTitle : ""
                color: AppTokens.ink
                font.pixelSize: 20; font.weight: Font.Bold
            }
            Text {
                objectName: "orders-empty-subtitle"
                visible: text !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: view.screen ? view.screen.emptySubtitle : ""
                color: AppTokens.inkMuted
                font.pixelSize: 14
            }
            Button {
                objectName: "orders-empty-button"
                visible: view.screen ? view.screen.emptyButton !== "" : false
                anchors.horizontalCenter: parent.horizontalCenter
                height: 48
                text: view.screen ? view.screen.emptyButton : ""
                onClicked: view.screen.emptyKind === "noResults" ? view.screen.clearAll() : view.screen.refresh()
            }
        }
    }
}
