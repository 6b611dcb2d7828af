import QtQuick
import QtQuick.Controls
import Velmora

// The sale page's menu: the search and the navigation tool bar on top (or a
// search bar with the navigation rail at the side when the cashier chose the
// side and it fits), the product area below, the "+1" of an instant add and
// the quick pick popover. The screen binds acceptsKeys to whether the sale
// page is the shown pane.
Item {
    id: root
    objectName: "menu-pane"
    property bool acceptsKeys: true
    readonly property real textScale: ScreenUtil.textScale
    readonly property bool animate: !(NavFeedback ? NavFeedback.reduceMotion() : false)
    readonly property int animMs: animate ? 180 : 0
    readonly property bool side: paneModel.placement !== 0
    readonly property alias model: paneModel
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    MenuPaneModel {
        id: paneModel
        till: SalePaneTill
        acceptsKeys: root.acceptsKeys
        context: root
        searchInput: searchField.input
        onFocusSearchRequested: searchField.input.forceActiveFocus()
        onUnfocusSearchRequested: root.forceActiveFocus()
        onPlusOne: plusOnes.model.append({ serial: plusOnes.next++ })
        onQuickPickRequested: {
            if (!root.quickPick) root.quickPick = quickPickMaker.createObject(root)
            root.quickPick.open()
        }
        onScrollTopRequested: sections.scrollToTop()
    }
    onWidthChanged: paneModel.layoutFor(width, textScale)
    onTextScaleChanged: paneModel.layoutFor(width, textScale)
    Component.onCompleted: paneModel.layoutFor(width, textScale)

    // The search field, shared by the top header and the side bar.
    component SearchBox: TextFormFieldCustom {
        id: box
        readonly property Item input: children[1]
    }

    Item {
        id: body
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: rail.left

        // Top layout: search area, scan button, tool bar.
        Item {
            id: header
            visible: !root.side
            x: 16; y: 8
            width: parent.width - 32
            height: root.side ? 0 : 56
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Item {
                    id: searchArea
                    height: 52
                    width: paneModel.searchExpanded ? Math.max(52, header.width - 8 - 52) : 52
                    Behavior on width { NumberAnimation { duration: root.animMs; easing.type: Easing.OutCubic } }
                    MenuSearchButton {
                        objectName: "menu-search-open"
                        visible: !paneModel.searchExpanded
                        onClicked: paneModel.openSearch()
                    }
                }
                MenuScanButton {
                    objectName: "menu-scan"
                    context: root
                    pane: paneModel
                }
                // The tool bar and the category chips; kept while hidden.
                CategoryStrip {
                    visible: !paneModel.searchExpanded
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, header.width - 52 - 52 - 16)
                    pane: paneModel
                    sideFits: paneModel.sideFits
                }
            }
        }
        // Side layout: the search field alone in its bar.
        Item {
            id: sideSearch
            visible: root.side
            x: 16
            y: root.side ? 8 : 0
            width: parent.width - 32
            height: root.side && paneModel.searchExpanded ? 56 : 0
            clip: true
            Behavior on height { NumberAnimation { duration: root.animMs; easing.type: Easing.OutCubic } }
        }
        SearchBox {
            id: searchField
            objectName: "menu-search"
            parent: root.side ? sideSearch : searchArea
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            opacity: paneModel.searchExpanded ? 1 : 0
            enabled: paneModel.searchExpanded
            Behavior on opacity { NumberAnimation { duration: root.animMs } }
            hint: Tr.t("sell.searchScan")
            text: paneModel.searchText
            fillColor: ColorManager.cardColor
            enabledBorderColor: ColorManager.fieldBorderColor
            focusedBorderColor: ColorManager.focusRingColor
            showPrefix: true
            prefix: Row {
                spacing: 6
                KitIcon { width: 18; height: 18; name: "search"; color: AppTokens.inkMuted; anchors.verticalCenter: parent.verticalCenter }
                KeyHintChip { keyboard: KeyboardPresence; label: "F2"; anchors.verticalCenter: parent.verticalCenter }
            }
            showSuffix: paneModel.pendingQuantity > 0
            suffix: Rectangle {
                objectName: "menu-pending-qty"
                visible: paneModel.pendingQuantity > 0
                radius: 12; height: 24; width: qtyText.implicitWidth + 16
                color: AppTokens.accent
                Text { id: qtyText; anchors.centerIn: parent; text: "x" + paneModel.pendingQuantity; color: "white"; font.bold: true; font.pixelSize: 13 }
            }
            onSuffixTapped: paneModel.runSearch(paneModel.searchText)
            onEdited: function(t) { paneModel.searchText = t }
            Connections {
                target: searchField.input
                function onActiveFocusChanged() { paneModel.syncSearchOpen() }
            }
        }
        // Above the products: the training mode strip and the new store's
        // setup checklist, each taking no space while it is not shown.
        Column {
            id: saleStrips
            objectName: "menu-sale-strips"
            anchors.top: root.side ? sideSearch.bottom : header.bottom
            anchors.topMargin: root.side ? 0 : 8
            x: 16
            width: parent.width - 32
            spacing: 8
            TrainingModeStrip { width: parent.width }
            SetupChecklistCard { width: parent.width }
        }
        ProductSections {
            id: sections
            anchors.top: saleStrips.bottom
            anchors.topMargin: saleStrips.height > 0 ? 8 : 0
            anchors.bottom: parent.bottom
            width: parent.width
            pane: paneModel
            animMs: root.animMs
        }
    }

    // The side rail: the search and scan buttons, the stacked tool bar and
    // the categories. The top layout holds an empty box in its place: the
    // rail, its list and its own categories model are made only while the
    // side layout shows them.
    Loader {
        id: rail
        objectName: root.side ? "cat-rail-" + (paneModel.placement === 1 ? "sideList" : "sideCards") : "cat-rail-off"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: root.side ? CategorySizes.railWidth(paneModel.placement === 2, root.textScale) : 0
        active: root.side
        visible: root.side
        opacity: root.side ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.animMs; easing.type: Easing.InOutQuad } }
        sourceComponent: CategoryRail {
            pane: paneModel
            context: root
            cards: paneModel.placement === 2
            textScale: root.textScale
            cartHidden: paneModel.cartPanelHidden
        }
    }

    // The "+1" of each instant add, over the pane, never taking touches.
    Repeater {
        id: plusOnes
        property int next: 0
        model: ListModel {}
        delegate: PlusOneBadge {
            width: root.width
            onDone: plusOnes.model.remove(0)
        }
    }

    // A slow scan (a back-end lookup) runs: a thin bar along the top edge.
    ProgressBar {
        objectName: "menu-slow-scan"
        visible: paneModel.slowScan
        indeterminate: true
        width: root.width
        height: 3
        z: 5
    }

    // The quick pick is made when a product first asks for it, then kept.
    property QuickPickPopover quickPick: null
    Component {
        id: quickPickMaker
        QuickPickPopover {
            pane: paneModel
            parent: Overlay.overlay
        }
    }
}
