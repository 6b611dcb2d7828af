import QtQuick
import QtQuick.Controls
import Velmora

// The navigation rail beside the cart in the side placements: the search
// and scan buttons, the stacked tool bar, then the categories (an All item,
// the dock list, a More entry that opens the categories tab) or, in letters
// mode, the letter list given as `letterList`. Side cards make it narrower
// with framed entries. Every pick gives the search field its focus back.
Rectangle {
    id: rail
    property MenuPaneModel pane
    property Item context
    property bool cards: false
    property real textScale: 1
    property bool cartHidden: false
    // Letters mode's list: "All", then every letter that holds products, as
    // rail items in letter style (two columns for side cards).
    property Component letterList: Component {
        GridView {
            id: letterDock
            objectName: "rail-letters"
            clip: true
            readonly property int columns: rail.cards ? 2 : 1
            readonly property real extent: rail.cards ? 52 : (rail.textScale >= 1.3 ? 56 : 48)
            cellWidth: width / columns
            cellHeight: extent + (rail.cards ? 8 : 4)
            snapMode: GridView.SnapToRow
            boundsBehavior: Flickable.DragOverBounds
            model: letterRows.cards
            LetterGridModel { id: letterRows; till: SalePaneTill; onPickedDone: rail.refocus() }
            delegate: CategoryRailItem {
                required property int slot
                required label
                required selected
                objectName: slot < 0 ? "rail-letter-all" : "rail-letter-" + slot
                width: letterDock.cellWidth - (rail.cards ? 8 : 0)
                height: letterDock.extent
                cards: rail.cards
                letter: slot >= 0
                textScale: rail.textScale
                onClicked: letterRows.pick(slot)
            }
        }
    }
    readonly property bool letters: railNav.lettersMode
    width: CategorySizes.railWidth(cards, textScale)
    color: ColorManager.surfaceColor

    CategoryNavModel {
        id: railNav
        till: SalePaneTill
    }
    Component.onCompleted: railNav.loadIfMissing()
    function refocus() { if (rail.pane) rail.pane.refocusSearch() }

    // The border line on the start edge.
    Rectangle { anchors.left: parent.left; width: 1; height: parent.height; color: ColorManager.layoutPanelBorder }

    Column {
        id: head
        x: 8; y: 12
        width: parent.width - 16
        spacing: 0
        Row {
            width: parent.width
            height: 48
            spacing: 8
            MenuSearchButton {
                objectName: "rail-search-open"
                height: 48; width: (parent.width - 8) / 2
                onClicked: if (rail.pane) rail.pane.openSearch()
            }
            MenuScanButton {
                objectName: "rail-scan"
                height: 48; width: (parent.width - 8) / 2
                context: rail.context
                pane: rail.pane
            }
        }
        Item { width: 1; height: 6 }
        CategoryNavTools {
            width: parent.width
            stacked: true
            sideFits: true
            prefs: rail.pane ? rail.pane.prefs : null
            onUsed: rail.refocus()
        }
        Item { width: 1; height: 10 }
    }

    Item {
        id: body
        x: 8
        width: parent.width - 16
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: rail.cartHidden ? 84 : 0

        // Nothing to list yet: six placeholders.
        Column {
            objectName: "rail-skeleton"
            visible: !rail.letters && !railNav.hasList
            width: parent.width
            spacing: 6
            Repeater {
                model: 6
                Rectangle {
                    width: body.width
                    height: CategorySizes.skeletonHeight(rail.textScale)
                    radius: 10
                    color: ColorManager.fieldColor
                }
            }
        }

        Item {
            visible: !rail.letters && railNav.hasList
            anchors.fill: parent
            CategoryRailItem {
                id: allItem
                objectName: "rail-all"
                width: parent.width
                label: Tr.t("All")
                selected: railNav.railAllSelected
                cards: rail.cards
                textScale: rail.textScale
                onClicked: { railNav.pickRailAll(); if (railNav.railHasAll) rail.refocus() }
            }
            CategoryRailDock {
                id: dockList
                anchors.top: allItem.bottom
                anchors.topMargin: 6
                anchors.bottom: divider.top
                width: parent.width
                nav: railNav
                cards: rail.cards
                textScale: rail.textScale
                onPicked: rail.refocus()
            }
            Rectangle {
                id: divider
                anchors.bottom: more.top
                width: parent.width; height: 1
                color: ColorManager.layoutPanelBorder
            }
            AbstractButton {
                id: more
                objectName: "rail-more"
                anchors.bottom: parent.bottom
                width: parent.width; height: 48
                focusPolicy: Qt.NoFocus
                Accessible.name: Tr.t("menu.categories.more")
                background: Rectangle { radius: 10; color: more.pressed ? ColorManager.selectedTint : "transparent" }
                contentItem: Text {
                    text: Tr.t("menu.categories.more")
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.pixelSize: 13; font.weight: Font.DemiBold
                    color: PosNavColors.text
                }
                onClicked: railNav.openTab()
            }
        }

        Loader {
            anchors.fill: parent
            active: rail.letters && rail.letterList !== null
            sourceComponent: rail.letterList
        }
        // A category filter never narrows the letters.
        Connections {
            target: railNav
            function onChanged() { if (rail.letters) Qt.callLater(railNav.clearCategoryForLetters) }
            function onModeChanged() { if (rail.letters) Qt.callLater(railNav.clearCategoryForLetters) }
        }
    }
}
