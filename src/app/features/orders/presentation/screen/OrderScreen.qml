import QtQuick
import QtQuick.Controls
import Velmora

// The main screen's orders pane: the top bar with its tabs (in store, the
// delivery tab when the store has the module, complaints), and on the first
// tab the pending strip, the status chips and scope lines and the orders
// grid with the side panel from 900 wide. Everything it shows is the
// screen model's; the filters sheet is built at its first opening.
Item {
    id: screen
    objectName: "page.orders"
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true
    property int tab: 0
    readonly property int tabCount: model.deliveryTab ? 3 : 2
    readonly property int issuesTab: tabCount - 1
    onTabCountChanged: tab = 0

    OrdersScreenModel {
        id: model
        till: OrdersScreenTill
        wide: gridArea.width >= 900
    }
    // After the first frame, page 1 again.
    Component.onCompleted: Qt.callLater(function() { model.entered() })

    Rectangle { anchors.fill: parent; color: AppTokens.canvas }

    OrdersTopBar {
        id: topBar
        width: parent.width
        screen: model
        tab: screen.tab
        deliveryTab: model.deliveryTab
        onTabChosen: (index) => screen.tab = index
        onFiltersTapped: sheetLoader.active = true
    }

    Item {
        id: inStore
        visible: screen.tab === 0
        anchors.top: topBar.bottom
        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        PendingSyncStrip { id: strip; width: parent.width }
        OrdersChipsBar {
            id: chips
            anchors.top: strip.bottom
            width: parent.width
            screen: model
        }
        Item {
            id: gridArea
            anchors.top: chips.bottom
            anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
            OrdersGridView {
                id: grid
                anchors.top: parent.top; anchors.bottom: parent.bottom
                anchors.left: parent.left
                width: parent.width - panelBox.width
                screen: model
            }
            Item {
                id: panelBox
                objectName: "orders-side-panel"
                anchors.right: parent.right
                anchors.top: parent.top; anchors.bottom: parent.bottom
                readonly property bool shown: model.wide && model.panel !== null
                width: shown ? 440 : 0
                clip: true
                Behavior on width { NumberAnimation { duration: 200; easing.type: panelBox.shown ? Easing.OutCubic : Easing.InCubic } }
                Rectangle { anchors.fill: parent; color: ColorManager.surfaceColor }
                Rectangle { anchors.left: parent.left; width: 1; height: parent.height; color: AppTokens.border }
                Flickable {
                    anchors.fill: parent
                    anchors.leftMargin: 1
                    contentHeight: panelContent.implicitHeight
                    clip: true
                    OrderDetailsPanel {
                        id: panelContent
                        width: 439
                        height: Math.max(implicitHeight, panelBox.height)
                        visible: model.panel !== null
                        dialog: model.panel
                        wide: false
                    }
                }
            }
        }
    }

    Loader {
        objectName: "orders-delivery-tab"
        active: model.deliveryTab && screen.tab === 1
        anchors.top: topBar.bottom
        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        sourceComponent: DeliveryBoard { settings: model.deliverySettings }
    }

    Loader {
        id: issuesLoader
        active: screen.tab === screen.issuesTab
        anchors.top: topBar.bottom
        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        sourceComponent: OrderIssuesView {}
    }

    Loader {
        id: sheetLoader
        anchors.fill: parent
        active: false
        sourceComponent: OrderFiltersSheet {
            onDone: sheetLoader.active = false
        }
    }
}
