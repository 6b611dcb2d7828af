import QtQuick
import Velmora

// The main pane: the main state's pane, with the sale page kept alive. The
// sale page is built at its first showing and kept from then on, laid out at
// the size it was last shown at and hidden while another pane is on top, so
// its search, scroll and focus survive the visit of another pane.
Item {
    id: area
    clip: true
    readonly property string salePage: AdaptiveNavigation ? AdaptiveNavigation.salePage : "menu"
    // The pane's name, followed by a handler rather than bound: a pane that
    // writes to the main state while it is being built (the retail screen
    // sets its tender) then finds the name unchanged instead of re-entering
    // the binding that is building it.
    property string pane: ""
    Connections {
        target: HomeLayout
        function onStateChanged() { if (area.pane !== HomeLayout.pane) area.pane = HomeLayout.pane }
    }
    readonly property bool saleShown: pane === salePage
    property bool saleShownOnce: false
    property real saleWidth: width
    property real saleHeight: height

    onSaleShownChanged: {
        if (saleShown) saleShownOnce = true
        // The sale menu learns whether it is shown after the frame that
        // changed it.
        Qt.callLater(function() {
            if (SaleTabVisibility) SaleTabVisibility.onScreen = HomeLayout.pane === area.salePage
        })
    }
    onWidthChanged: if (saleShown) saleWidth = width
    onHeightChanged: if (saleShown) saleHeight = height
    Component.onCompleted: {
        pane = HomeLayout.pane
        if (saleShown) saleShownOnce = true
        if (SaleTabVisibility) SaleTabVisibility.onScreen = saleShown
    }

    Loader {
        objectName: "pos-sale-keep-alive"
        active: area.saleShownOnce
        visible: area.saleShown
        width: area.saleShown ? area.width : area.saleWidth
        height: area.saleShown ? area.height : area.saleHeight
        sourceComponent: saleComponent
    }
    Loader {
        objectName: "pos-pane"
        anchors.fill: parent
        active: area.pane !== "" && !area.saleShown
        sourceComponent: area.pane === "products" ? stockPane
                       : area.pane === "payment" ? payPane
                       : area.pane === "devices" ? devicesPane
                       : area.pane === "categories" ? categoriesPane
                       : area.pane === "shift" ? shiftPane
                       : area.pane === "performance" ? performancePane
                       : area.pane === "tables" ? tablesPane
                       : area.pane === "orders" ? ordersPane
                       : area.pane === "appointments" ? appointmentsPane
                       : area.pane === "settings" ? settingsPane
                       : area.pane === "notifications" ? notificationsPane
                       : placeholderPane
    }

    Component {
        id: saleComponent
        CustomProductWidget {
            acceptsKeys: SaleTabVisibility ? SaleTabVisibility.onScreen : true
        }
    }
    // The pay screen, opened by the cart's pay action.
    Component {
        id: payPane
        PayHost {}
    }
    Component {
        id: stockPane
        StockScreen {}
    }
    // The devices hub, with the way to the receipt layout.
    Component {
        id: devicesPane
        DevicesScreen {}
    }
    // The menu's categories tab, opened by the More entries of the category
    // strip and rail.
    Component {
        id: categoriesPane
        CategoriesTab {}
    }
    // The shift console; leaving it goes to the sale pane.
    Component {
        id: shiftPane
        ShiftConsolePage {}
    }
    // The signed-in employee's own figures.
    Component {
        id: performancePane
        PersonalPerformancePage {}
    }
    // The floor; a tap on a table opens it for ordering.
    Component {
        id: tablesPane
        FloorPage {}
    }
    // The store's orders, their delivery tab and the complaints.
    Component {
        id: ordersPane
        OrderScreen {}
    }
    // The salon's day board.
    Component {
        id: appointmentsPane
        AppointmentsScreen {}
    }
    // The till's settings; its printers row opens the devices pane.
    Component {
        id: settingsPane
        SettingsScreen {
            onDevicesRequested: if (AdaptiveNavigation) AdaptiveNavigation.selectId("devices")
        }
    }
    // The store's notification feed; the bell opens it.
    Component {
        id: notificationsPane
        NotificationsInboxPage {}
    }
    // Panes whose screens are not in this build show their title.
    Component {
        id: placeholderPane
        PlaceholderPage {
            pageName: HomeLayout.pane
            titleKey: AdaptiveNavigation ? AdaptiveNavigation.titleKeyOf(HomeLayout.pane) : ""
        }
    }
}
