import QtQuick
import QtQuick.Controls
import Velmora

// The till's main screen: the navigation, the main pane and the cart, laid
// out for three classes of width (wide from 1400, tablet from 840, portrait
// below), with the session's live machinery while it is shown. The idle
// lock watches every press while it is mounted.
DeviceLockGuard {
    id: screen
    // The till's floor, which tells whether the branch has tables.
    readonly property QtObject floorTill: FloorTill
    objectName: "page.LayoutScreen"
    lock: DeviceLock
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    readonly property int layoutClass: PosLayout.classOf(width)
    readonly property bool portrait: layoutClass === PosLayout.Portrait
    readonly property bool wide: layoutClass === PosLayout.Wide
    readonly property bool navCollapsed: PosNavCollapse ? PosNavCollapse.collapsed : false
    readonly property bool showCart: !HomeLayout.hideOrder

    MainScreenSession {
        id: session
        parts: MainScreenParts
        navigation: AdaptiveNavigation
        saleTab: SaleTabVisibility
        layout: HomeLayout
        window: screen.Window.window
    }
    // The cart that was open when the till last closed comes back.
    CartAutosaveStart { context: ParkedCarts }
    // The back gesture never leaves the screen on its own.
    Shortcut {
        sequences: [StandardKey.Back]
        onActivated: session.back()
    }

    Rectangle {
        anchors.fill: parent
        color: AppTokens.canvas
    }

    // A 3-pixel strip in the vertical's colour, then the main area.
    Rectangle {
        id: strip
        anchors.top: parent.top
        width: parent.width
        height: 3
        color: ColorManager.verticalColor
    }
    // What exists only on this device until it syncs, under the top bar.
    UnsyncedQueueStrip {
        id: unsyncedStrip
        anchors.top: strip.bottom
        width: parent.width
        compact: screen.portrait
    }
    // Wide and tablet: the status row on a bar of its own, only while one of
    // its chips may show.
    Item {
        id: statusBar
        objectName: "layout.statusBar"
        anchors.top: unsyncedStrip.bottom
        width: parent.width
        visible: !screen.portrait && MainScreenParts && MainScreenParts.statusBarShown
        height: visible ? 48 : 0
        PosStatusPills {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 12
        }
    }
    Loader {
        id: mainArea
        objectName: screen.portrait ? "layout.portrait" : "layout.split"
        anchors.top: statusBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: screen.portrait ? portraitLayout : splitLayout
    }

    // The main pane is made once and moves between the two layouts, so that
    // turning the window upright or back keeps what it holds (a half-filled
    // form, an open sheet) instead of building the pane again.
    property Item paneSlot: null
    component PaneSlot: Item {
        id: slot
        Component.onCompleted: screen.paneSlot = slot
        Component.onDestruction: if (screen.paneSlot === slot) screen.paneSlot = null
    }
    Item {
        id: paneParking
        visible: false
    }
    MainPaneArea {
        objectName: "layout.mainPane"
        parent: screen.paneSlot ? screen.paneSlot : paneParking
        anchors.fill: parent
    }

    // ---- Split layout (wide and tablet) ----
    Component {
        id: splitLayout
        CartSplitRow {
            objectName: "cart-split-row"
            anchors.fill: parent
            anchors.margins: 12
            navigationWidth: screen.wide && !screen.navCollapsed ? 260 : 76
            gap: 12
            showCart: screen.showCart
            payScreenShown: HomeLayout ? HomeLayout.payScreenShown : false
            navigation: screen.wide && !screen.navCollapsed ? widePanel : railNavigation
            content: contentPanel
            cart: cartCard
        }
    }
    Component {
        id: widePanel
        LayoutSectionPanel {
            fill: PosNavColors.surface
            PosNavPanel {
                anchors.fill: parent
                showCollapse: true
            }
        }
    }
    Component {
        id: railNavigation
        LayoutSectionPanel {
            fill: PosNavColors.surface
            PosNavRail {
                anchors.fill: parent
                // Wide: the logo opens the panel again; tablet: the overlay.
                hasLogoAction: screen.wide
                onLogoAction: if (PosNavCollapse) PosNavCollapse.toggle()
                onOpenOverlay: screen.openNavOverlay()
            }
        }
    }
    Component {
        id: contentPanel
        LayoutSectionPanel {
            fill: ScreenTheme.dark ? ColorManager.navyColor : "white"
            PaneSlot {
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                width: screen.wide ? Math.min(parent.width, 1200) : parent.width
            }
        }
    }
    Component {
        id: cartCard
        Rectangle {
            color: AppTokens.canvas
            radius: 12
            CustomOrderDetailsSideWidget {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                anchors.topMargin: 16
                anchors.bottomMargin: 16
                orderMode: HomeLayout.orderMode
                storeHasTables: screen.floorTill ? screen.floorTill.branchHasTables : false
            }
        }
    }

    // ---- Portrait layout ----
    Component {
        id: portraitLayout
        Item {
            Rectangle {
                id: topBar
                width: parent.width
                height: 56
                color: ScreenTheme.dark ? ColorManager.navyColor : "white"
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 8
                    spacing: 0
                    Item {
                        objectName: "pos-nav-drawer"
                        width: 48
                        height: 56
                        Accessible.role: Accessible.Button
                        Accessible.name: Tr.t("nav.openMenu")
                        Column {
                            anchors.centerIn: parent
                            spacing: 4
                            Repeater {
                                model: 3
                                Rectangle {
                                    width: 20
                                    height: 2
                                    radius: 1
                                    color: ScreenTheme.dark ? "white" : ColorManager.blueMainColor
                                }
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: screen.openNavDrawer()
                        }
                    }
                    BrandLogo {
                        branding: Branding
                        anchors.verticalCenter: parent.verticalCenter
                        width: 26
                        height: 26
                        slot: "mark"
                        surface: ScreenTheme.dark ? "dark" : "light"
                    }
                    Item { width: 10; height: 1 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: topBar.width - 4 - 8 - 48 - 26 - 10 - portraitPills.width - 4 - portraitBell.width
                        Text {
                            objectName: "pos-portrait-title"
                            width: parent.width
                            text: AdaptiveNavigation && AdaptiveNavigation.selectedId !== ""
                                  ? Tr.t(AdaptiveNavigation.titleKeyOf(AdaptiveNavigation.selectedId)) : ""
                            color: PosNavColors.text
                            font.family: "Cairo"
                            font.pixelSize: 17
                            font.weight: Font.ExtraBold
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        PosStoreNameLabel {
                            width: parent.width
                            textColor: PosNavColors.muted
                            size: 12
                        }
                    }
                    Item {
                        id: portraitPills
                        anchors.verticalCenter: parent.verticalCenter
                        // Scaled down to fit beside the title, never up.
                        readonly property real fit: Math.min(1, 40 / Math.max(1, pills.implicitHeight),
                                                             topBar.width * 0.45 / Math.max(1, pills.implicitWidth))
                        visible: MainScreenParts && MainScreenParts.statusBarShown
                        width: visible ? pills.implicitWidth * fit : 0
                        height: 40
                        PosStatusPills {
                            id: pills
                            anchors.centerIn: parent
                            scale: portraitPills.fit
                        }
                    }
                    Item { width: 4; height: 1 }
                    PosNavBell {
                        id: portraitBell
                        anchors.verticalCenter: parent.verticalCenter
                        iconSize: 24
                    }
                }
            }
            LayoutSectionPanel {
                id: portraitContent
                anchors.top: topBar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: portraitCart.visible ? portraitCart.top : parent.bottom
                anchors.topMargin: 12
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.bottomMargin: portraitCart.visible ? 0 : 12
                fill: ScreenTheme.dark ? ColorManager.navyColor : "white"
                PaneSlot { anchors.fill: parent }
            }
            LayoutSectionPanel {
                id: portraitCart
                visible: screen.showCart
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                height: screen.height * 0.42
                fill: AppTokens.canvas
                padding: 8
                CustomOrderDetailsSideWidget {
                    anchors.fill: parent
                    orderMode: HomeLayout.orderMode
                    storeHasTables: screen.floorTill ? screen.floorTill.branchHasTables : false
                }
            }
        }
    }

    // The sync button over the page when nothing is unsynced.
    UnsyncedQueueFloating {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        z: 5
        compact: screen.portrait
    }

    // While the back end says this device waits for approval, nothing but
    // the notice and its retry.
    Loader {
        anchors.fill: parent
        z: 100
        active: DevicePendingCover !== null && DevicePendingCover.shown
        sourceComponent: DevicePendingScreen { cover: DevicePendingCover }
    }

    // ---- The navigation panel as an overlay (tablet) and a drawer (portrait) ----
    // Each is built at its first opening (the drawer, which a swipe from the
    // edge opens, when the screen is first portrait) and kept.
    property Popup navOverlay: null
    property Drawer navDrawer: null
    function openNavOverlay() {
        if (!navOverlay) navOverlay = navOverlayPanel.createObject(screen)
        navOverlay.open()
    }
    function ensureNavDrawer() {
        if (!navDrawer) navDrawer = navDrawerPanel.createObject(screen)
    }
    function openNavDrawer() {
        ensureNavDrawer()
        navDrawer.open()
    }
    onPortraitChanged: if (portrait) ensureNavDrawer()
    Component.onCompleted: {
        if (portrait) ensureNavDrawer()
        if (floorTill) floorTill.knowBranchTables()
    }
    Component {
        id: navOverlayPanel
        Popup {
            id: overlay
            parent: Overlay.overlay
            modal: true
            dim: true
            padding: 0
            width: 260
            height: parent ? parent.height : screen.height
            x: Tr.isRtl ? (parent ? parent.width - width : 0) : 0
            y: 0
            Overlay.modal: Rectangle { color: "#42000000" }
            enter: Transition {
                NumberAnimation {
                    property: "x"
                    from: Tr.isRtl ? (overlay.parent ? overlay.parent.width : 260) : -260
                    to: Tr.isRtl ? (overlay.parent ? overlay.parent.width - 260 : 0) : 0
                    duration: (AppRoot && AppRoot.animationsDisabled) ? 0 : 180
                    easing.type: Easing.OutCubic
                }
            }
            background: Rectangle { color: PosNavColors.surface }
            PosNavPanel {
                objectName: "pos-nav-overlay"
                anchors.fill: parent
                showCollapse: false
                onNavigate: overlay.close()
            }
        }
    }
    Component {
        id: navDrawerPanel
        Drawer {
            id: drawer
            width: 280
            height: screen.height
            edge: Tr.isRtl ? Qt.RightEdge : Qt.LeftEdge
            interactive: screen.portrait
            background: Rectangle { color: PosNavColors.surface }
            PosNavPanel {
                objectName: "pos-nav-drawer-panel"
                anchors.fill: parent
                showCollapse: false
                onNavigate: drawer.close()
            }
        }
    }
}
