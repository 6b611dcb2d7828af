import QtQuick
import Velmora

// One card of the letter grid: the letter (or "All") and, when counts are
// shown, how many products it holds; the picked one is filled and a little
// larger.
Rectangle {
    id: card
    objectName: "letter-card-" + (slot < 0 ? "all" : slot)
    required property int slot
    required property string label
    required property int count
    required property bool selected
    required property bool letter
    required property string a11y
    property real textScale: 1
    signal tapped()
    readonly property bool darkTheme: PosThemeController.isDark
    readonly property color fill: darkTheme ? "white" : ColorManager.brandFill
    readonly property color labelOn: darkTheme ? ColorManager.navyColor : "white"
    radius: 12
    color: selected ? fill : ColorManager.surfaceColor
    border.width: selected ? 2 : 1
    border.color: selected ? fill : Qt.rgba(PosNavColors.text.r, PosNavColors.text.g, PosNavColors.text.b, 0.35)
    scale: selected ? 1.04 : 1
    Behavior on scale { NumberAnimation { duration: (NavFeedback ? NavFeedback.reduceMotion() : false) ? 0 : 140; easing.type: Easing.OutCubic } }
    Accessible.role: Accessible.Button
    Accessible.name: a11y
    Accessible.checkable: true
    Accessible.checked: selected

    Column {
        anchors.centerIn: parent
        width: parent.width - 12
        spacing: 4
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.label
            elide: Text.ElideRight
            maximumLineCount: 1
            lineHeight: 1.2
            font.pixelSize: (card.letter ? 28 : 16) * card.textScale
            font.weight: 800
            color: card.selected ? card.labelOn : PosNavColors.text
        }
        Text {
            visible: card.count >= 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "\u2066" + card.count + "\u2069"
            font.pixelSize: 12 * card.textScale
            font.weight: 600
            color: card.selected ? Qt.rgba(card.labelOn.r, card.labelOn.g, card.labelOn.b, 0.85) : AppTokens.inkMuted
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: card.tapped()
    }
}
