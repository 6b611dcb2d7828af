import QtQuick
import QtQuick.Controls
import Velmora

// One card of the categories tab: the category's name in up to two lines,
// a small pill with its product count while counts are shown, a check mark
// when it is the selected one. It grows slightly when selected.
AbstractButton {
    id: card
    property string label
    property bool selected: false
    property bool allEntry: false
    property string countText
    property bool countBox: false
    property real textScale: 1
    readonly property color navInk: PosNavColors.text
    readonly property color fill: selected ? (PosThemeController.isDark ? "white" : ColorManager.blueMainColor) : ColorManager.surfaceColor
    readonly property color ink: selected ? (PosThemeController.isDark ? ColorManager.darkTextColor : "white") : ColorManager.darkTextColor
    readonly property bool still: (NavFeedback ? NavFeedback.reduceMotion() : false)
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    background: null
    contentItem: SelectedScale {
        selected: card.selected
        reduceMotion: card.still
        // Raised when not selected: a soft shadow under it.
        Rectangle {
            visible: !card.selected
            x: 0; y: 1.5
            width: card.width; height: card.height
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.06)
        }
        Rectangle {
            width: card.width
            height: card.height
            radius: 10
            color: card.fill
            border.width: card.selected ? 2 : 1
            border.color: card.selected ? card.fill : Qt.rgba(card.navInk.r, card.navInk.g, card.navInk.b, 0.35)
            Behavior on color { enabled: !card.still; ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
            Item {
                anchors.fill: parent
                anchors.margins: 8
                // The top line: the pill at the start, the mark at the end.
                Rectangle {
                    id: pill
                    height: Math.max(18, 10 * card.textScale * 1.4 + 4)
                    width: pillRow.implicitWidth + 8
                    radius: 6
                    color: Qt.rgba(card.ink.r, card.ink.g, card.ink.b, card.selected ? 0.18 : 0.08)
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 2
                        CategoryCardGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            kind: card.allEntry ? "apps" : "category"
                            color: card.ink
                        }
                        Text {
                            objectName: "cat-card-count"
                            visible: card.countText.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.countText
                            font.pixelSize: 10 * card.textScale
                            color: card.ink
                        }
                    }
                }
                KitIcon {
                    visible: card.selected
                    anchors.right: parent.right
                    anchors.verticalCenter: pill.verticalCenter
                    width: 18; height: 18
                    name: "check_circle"
                    color: card.ink
                }
                CategoryCardGlyph {
                    visible: !card.selected && card.countBox
                    anchors.right: parent.right
                    anchors.verticalCenter: pill.verticalCenter
                    kind: "box"
                    color: card.ink
                }
                Text {
                    anchors.top: pill.bottom
                    anchors.topMargin: 4
                    anchors.left: parent.left
                    anchors.right: parent.right
                    text: card.label
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: 15 * card.textScale
                    font.weight: Font.DemiBold
                    color: card.ink
                }
            }
        }
    }
}
