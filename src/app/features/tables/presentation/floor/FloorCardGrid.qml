import QtQuick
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

    TableCardLook {
        id: cardLook
        surface: AppTokens.surface
        border: AppTokens.border
        ink: AppTokens.ink
        inkMuted: AppTokens.inkMuted
        success: AppTokens.success
        warning: AppTokens.warning
        dark: ColorManager.isDark
        rtl: Tr.isRtl
        compact: grid.compact
        cardSize: Qt.size(grid.cellWidth - 12, grid.tileHeight)
        onTapped: (id) => grid.tapped(id)
        onLongPressed: (id) => grid.longPressed(id)
    }
    delegate: TableCard {
        look: cardLook
        Accessible.role: Accessible.Button
        Accessible.name: semantics
    }
    onDragEnded: if (contentY < -topMargin - 72) grid.pulled()
}
