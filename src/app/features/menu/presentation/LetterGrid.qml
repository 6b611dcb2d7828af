import QtQuick
import QtQuick.Controls
import Velmora

// Letters mode's page of letter cards: "All", then every letter that holds
// products, the picked one selected. A tap picks the letter (or clears it)
// and then runs the holder's after-pick action (picked()).
Item {
    id: page
    objectName: "letter-grid"
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true
    signal picked()
    readonly property alias model: gridModel
    readonly property real textScale: Math.min(ScreenUtil.textScale, 1.3)
    readonly property int columns: gridModel.columnsFor(width)
    readonly property real pitch: 88 * textScale + 10

    LetterGridModel {
        id: gridModel
        till: SalePaneTill
        onPickedDone: page.picked()
    }

    BusyIndicator {
        objectName: "letter-grid-busy"
        anchors.centerIn: parent
        visible: gridModel.state === 0
        running: visible
        width: 32; height: 32
    }
    Text {
        objectName: "letter-grid-empty"
        visible: gridModel.state === 1
        anchors.fill: parent
        anchors.margins: 24
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        text: Tr.t("letters.empty")
        font.pixelSize: 14
        color: AppTokens.inkMuted
    }
    GridView {
        id: cards
        visible: gridModel.state === 2
        // 16 around the cards; 4 of it inside the view, so that the picked
        // card's growth is not clipped. Each cell carries its gap after the
        // card, so the view reaches 10 past the last column.
        anchors.fill: parent
        anchors.leftMargin: 12; anchors.topMargin: 12; anchors.bottomMargin: 12; anchors.rightMargin: 2
        leftMargin: 4; topMargin: 4; bottomMargin: 4
        clip: true
        cellWidth: (page.width - 32 + 10) / page.columns
        cellHeight: page.pitch
        snapMode: GridView.SnapToRow
        boundsBehavior: Flickable.DragOverBounds
        model: gridModel.cards
        delegate: LetterCard {
            width: cards.cellWidth - 10
            height: 88 * page.textScale
            textScale: page.textScale
            onTapped: gridModel.pick(slot)
        }
    }
}
