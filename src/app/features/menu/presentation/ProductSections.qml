import QtQuick
import QtQuick.Controls
import Velmora

// The product area: the loading skeleton, the offline and empty messages,
// or the products as a tile grid or as rows (with or without pictures) by
// the view preference. The grid fades back in when its column count
// changes; pulling the list down reloads the products.
Item {
    id: sections
    property MenuPaneModel pane
    property int animMs: 180
    readonly property int view: pane ? pane.view : 0
    readonly property var prefs: pane ? pane.prefs : null
    readonly property int viewMode: prefs ? prefs.viewMode : 0
    readonly property int cardSize: prefs ? prefs.cardSize : 1
    // The letter rail takes 32 more at the end edge.
    readonly property real avail: Math.max(0, width - 32 - (railShown ? 32 : 0))
    readonly property int columns: { cardSize; return pane ? pane.columnsFor(avail) : 2 }
    readonly property real tileWidth: { cardSize; return pane ? pane.tileWidthFor(avail) : avail }
    readonly property real tileHeight: { cardSize; return pane ? pane.tileHeightFor(tileWidth, ScreenUtil.textScale) : 180 }
    readonly property real tileScale: { cardSize; return pane ? pane.tileTextScale(ScreenUtil.textScale) : 1 }
    readonly property real rowHeight: { cardSize; viewMode; return pane ? pane.rowHeight(ScreenUtil.textScale) : 72 }
    readonly property real bottomPad: pane && pane.cartPanelHidden ? 84 : 16
    // Letters mode: the whole list in letter order carries the rail (and,
    // as rows, the header naming the letter at the top).
    readonly property bool railShown: pane ? pane.letterRailShown : false
    readonly property bool letterHeader: pane ? pane.letterSorted && viewMode !== 0 : false
    readonly property bool rtl: Tr.isRtl
    readonly property Flickable shownList: gridLoader.item ? gridLoader.item : rowsLoader.item ? rowsLoader.item.list : null
    // The first screen's pictures are fetched while idle: again when the
    // list grows or changes, or the view or what fits on the screen does.
    function prefetchImages() {
        if (pane && view === 4) pane.prefetchImages(columns, height, tileHeight)
    }
    readonly property string prefetchShape: [view, viewMode, columns, Math.round(height), Math.round(tileHeight)].join(":")
    onPrefetchShapeChanged: prefetchImages()
    Connections {
        target: sections.pane ? sections.pane.products : null
        function onModelReset() { sections.prefetchImages() }
        function onRowsInserted() { sections.prefetchImages() }
    }
    function scrollToTop() {
        if (gridLoader.item) gridLoader.item.positionViewAtBeginning()
        if (rowsLoader.item) rowsLoader.item.list.positionViewAtBeginning()
    }

    // Loading: three rows of grey tiles.
    Grid {
        visible: sections.view === 0
        x: 16
        columns: sections.columns
        spacing: 10
        Repeater {
            model: sections.view === 0 ? sections.columns * 3 : 0
            AppSkeleton { width: sections.tileWidth; height: sections.tileHeight; cornerRadius: 12 }
        }
    }

    Column {
        objectName: "menu-offline"
        visible: sections.view === 1
        anchors.centerIn: parent
        spacing: 12
        KitIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 48; height: 48; name: "wifi_off"; color: AppTokens.inkMuted }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: Tr.t("No internet connection"); color: AppTokens.inkMuted; font.pixelSize: 16 }
    }

    // A store with no products yet: add them from here.
    Loader {
        anchors.fill: parent
        active: sections.view === 2
        sourceComponent: EmptyMenuState { paneTill: sections.pane ? sections.pane.till : null }
    }

    Column {
        objectName: "menu-no-results"
        visible: sections.view === 3
        anchors.centerIn: parent
        spacing: 8
        KitIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 48; height: 48; name: "inbox"; color: AppTokens.inkMuted }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: Tr.t("No products found"); color: AppTokens.ink; font.pixelSize: 16; font.bold: true }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: Tr.t("Try another category or search term"); color: AppTokens.inkMuted; font.pixelSize: 13 }
    }

    Loader {
        id: gridLoader
        anchors.fill: parent
        active: sections.view === 4 && sections.viewMode === 0
        sourceComponent: GridView {
            id: grid
            objectName: "product-grid"
            clip: true
            // Each cell carries its gap after the tile, so the last one's gap
            // takes part of the end padding.
            leftMargin: sections.rtl && sections.railShown ? 38 : 16
            rightMargin: !sections.rtl && sections.railShown ? 38 : 6
            bottomMargin: sections.bottomPad
            cellWidth: sections.tileWidth + 10
            cellHeight: sections.tileHeight + 10
            boundsBehavior: Flickable.DragOverBounds
            model: sections.pane.products
            reuseItems: true
            // Tiles are made for the rows on screen only: rows kept ready
            // below it weighed more than the products themselves on a small
            // menu, and a scroll takes its tiles from those that leave.
            cacheBuffer: 0
            onDragEnded: if (contentY < originY - 80) sections.pane.refresh()
            // The jump to a new column count, softened.
            property int shownColumns: sections.columns
            onShownColumnsChanged: if (sections.animMs > 0) reflow.restart()
            NumberAnimation { id: reflow; target: grid; property: "opacity"; from: 0.55; to: 1; duration: 180; easing.type: Easing.OutQuad }
            delegate: ProductTile {
                width: sections.tileWidth
                height: sections.tileHeight
                textScale: sections.tileScale
                onTapped: sections.pane.tap(index)
                onLongPressed: sections.pane.longPress(index)
            }
        }
    }

    Loader {
        id: rowsLoader
        anchors.fill: parent
        active: sections.view === 4 && sections.viewMode !== 0
        sourceComponent: Item {
            property alias list: rowList
            LetterHeader {
                id: letterHeader
                visible: sections.letterHeader
                rail: sections.pane.letterRail
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: sections.railShown ? 48 : 16
            }
            ListView {
                id: rowList
                objectName: "product-rows"
                anchors.fill: parent
                anchors.topMargin: sections.letterHeader ? 32 : 0
                clip: true
                leftMargin: sections.rtl && sections.railShown ? 48 : 16
                rightMargin: !sections.rtl && sections.railShown ? 48 : 16
                bottomMargin: sections.bottomPad
                boundsBehavior: Flickable.DragOverBounds
                model: sections.pane.products
                reuseItems: true
                onDragEnded: if (contentY < originY - 80) sections.pane.refresh()
                delegate: ProductRow {
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                    height: sections.rowHeight
                    showPicture: sections.viewMode === 1
                    pictureSize: sections.pane.rowPictureSize()
                    onTapped: sections.pane.tap(index)
                    onLongPressed: sections.pane.longPress(index)
                }
            }
        }
    }

    // The letter rail at the end edge, the bubble over the list's middle.
    LetterRail {
        visible: sections.view === 4 && sections.railShown && rail !== null && rail.shown
        rail: sections.pane ? sections.pane.letterRail : null
        list: sections.shownList
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: sections.letterHeader ? 32 : 0
        anchors.bottom: parent.bottom
        // The grid's row pitch and columns, the rows' height.
        Binding { target: sections.pane ? sections.pane.letterRail : null; property: "rowExtent"
                  value: sections.viewMode === 0 ? sections.tileHeight + 10 : sections.rowHeight }
        Binding { target: sections.pane ? sections.pane.letterRail : null; property: "perRow"
                  value: sections.viewMode === 0 ? sections.columns : 1 }
    }
    LetterBubble {
        anchors.centerIn: parent
        rail: sections.pane ? sections.pane.letterRail : null
    }
    // A large list is still being sorted into letters.
    ProgressBar {
        objectName: "letter-indexing"
        visible: sections.view === 4 && sections.pane !== null && sections.pane.letterIndexing
        indeterminate: true
        width: sections.width
        height: 2
    }
}
