import QtQuick
import QtQuick.Controls
import Velmora

// The floor's grid of table cards over the page's cards model. Each card
// takes the roles of its own row only, so a refresh that changes one table
// repaints that card and leaves the others as they are; what every card
// shares is one look for the whole grid.
GridView {
    id: grid
    property int columns: 1
    property real tileHeight: 160
    property bool compact: false
    signal tapped(string tableId)
    signal longPressed(string tableId)
    signal pulled()

    leftMargin: 16; rightMargin: 16; topMargin: 12; bottomMargin: 24
    cellWidth: (width - 32) / columns
    cellHeight: tileHeight + 12
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    // What every card shares, attached to the view, where each card finds it.
    TableCard.tokens: AppTokens
    TableCard.dark: ColorManager.isDark
    TableCard.rtl: Tr.isRtl
    TableCard.compact: grid.compact
    TableCard.cardSize: Qt.size(grid.cellWidth - 12, grid.tileHeight)
    TableCard.onTapped: (id) => grid.tapped(id)
    TableCard.onLongPressed: (id) => grid.longPressed(id)
    // A card speaks (a button with the row's words) only while a screen
    // reader is on, which the card follows itself.
    delegate: TableCard {}
    onDragEnded: if (contentY < -topMargin - 72) grid.pulled()

    // The words behind the chip or button the pointer rests on, in one
    // tooltip for the whole grid, made when the first is wanted.
    property ToolTip tipPopup: null
    TableCard.onTipChanged: {
        if (!grid.tipPopup && grid.TableCard.tip.length > 0)
            grid.tipPopup = tipMaker.createObject(grid.contentItem)
    }
    Component {
        id: tipMaker
        ToolTip {
            parent: grid.contentItem
            text: grid.TableCard.tip
            visible: grid.TableCard.tip.length > 0
            x: grid.TableCard.tipBox.x + (grid.TableCard.tipBox.width - width) / 2
            y: grid.TableCard.tipBox.y - height - 4
        }
    }
}
