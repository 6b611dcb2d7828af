import QtQuick
import Velmora

// The floor's grid of table cards over the page's cards model. Each card
// binds the roles of its own row only, so a refresh that changes one table
// repaints that card and leaves the others as they are.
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
    delegate: Item {
        id: cell
        required property var model
        width: grid.cellWidth
        height: grid.cellHeight
        TableCardView {
            width: cell.width - 12
            height: grid.tileHeight
            compact: grid.compact
            tableId: cell.model.tableId
            name: cell.model.name
            status: cell.model.status
            statusWord: cell.model.statusWord
            subtitle: cell.model.subtitle
            chef: cell.model.chef
            chefWord: cell.model.chefWord
            chefTip: cell.model.chefTip
            minutes: cell.model.minutes
            minutesWarn: cell.model.minutesWarn
            paid: cell.model.paid
            paidWord: cell.model.paidWord
            paidTip: cell.model.paidTip
            hasTotal: cell.model.hasTotal
            total: cell.model.total
            currency: cell.model.currency
            semantics: cell.model.semantics
            onTapped: (id) => grid.tapped(id)
            onLongPressed: (id) => grid.longPressed(id)
        }
    }
    onDragEnded: if (contentY < -topMargin - 72) grid.pulled()
}
