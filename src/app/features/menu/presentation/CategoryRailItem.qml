import QtQuick
import QtQuick.Controls
import Velmora

// One entry of the category rail: a category or a letter, in the list look
// (start-aligned text, a bar along the start edge when selected) or the card
// look (centred, framed). It never takes the keyboard focus, so a search
// being typed keeps it; a category's full name shows as a tooltip.
AbstractButton {
    id: item
    property string label
    property bool selected: false
    property bool cards: false
    property bool letter: false
    property real textScale: 1
    readonly property bool still: (NavFeedback ? NavFeedback.reduceMotion() : false)
    readonly property color navInk: PosNavColors.text
    focusPolicy: Qt.NoFocus
    implicitHeight: CategorySizes.itemHeight(cards, letter, textScale)
    height: implicitHeight
    Behavior on height { enabled: !item.still; NumberAnimation { duration: 150 } }
    ToolTip.visible: !letter && label.length > 0 && hovered
    ToolTip.delay: 600
    ToolTip.text: label
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    background: null
    contentItem: SelectedScale {
        selected: item.selected
        reduceMotion: item.still
        Rectangle {
            width: item.width
            height: item.height
            radius: item.cards ? 12 : 10
            color: item.selected ? Qt.rgba(item.navInk.r, item.navInk.g, item.navInk.b, 0.10)
                 : item.cards ? ColorManager.surfaceColor : "transparent"
            border.width: item.cards ? (item.selected ? 2 : 1) : 0
            border.color: item.selected ? item.navInk : ColorManager.layoutPanelBorder
            // The list look's bar along the start edge.
            Rectangle {
                visible: !item.cards
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                radius: 1.5
                color: item.navInk
                width: item.selected ? 3 : 0
                Behavior on width { enabled: !item.still; NumberAnimation { duration: 120 } }
            }
            Text {
                anchors.fill: parent
                anchors.leftMargin: item.cards ? 6 : 10
                anchors.rightMargin: item.cards ? 6 : 10
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: item.cards ? Text.AlignHCenter : Text.AlignLeft
                text: item.label
                wrapMode: Text.Wrap
                maximumLineCount: item.letter ? 2 : 4
                elide: Text.ElideRight
                lineHeight: 1.25
                font.pixelSize: (item.letter ? 18 : 13.5) * item.textScale
                font.weight: item.selected ? Font.ExtraBold : Font.Medium
                color: item.selected ? item.navInk : ColorManager.darkTextColor
            }
        }
    }
}
