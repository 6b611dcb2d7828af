import QtQuick
import Velmora

// The cart icon with its line-count badge; the badge pops whenever the count
// or the total changes.
Item {
    id: icon
    property int count: 0
    property string badgeText: Math.min(count, 999)
    property string popKey
    property bool framed: false
    readonly property color ink: PosNavColors.text
    implicitWidth: framed ? 48 : 32
    implicitHeight: implicitWidth

    Rectangle {
        anchors.fill: parent
        visible: icon.framed
        radius: 14
        color: Qt.rgba(icon.ink.r, icon.ink.g, icon.ink.b, 0.07)
    }
    CartGlyph { anchors.centerIn: parent; width: 24; height: 24; name: "cart"; color: icon.ink }

    Rectangle {
        id: badge
        objectName: "cart-count-badge"
        visible: icon.count > 0
        // Over the top end corner.
        anchors.top: parent.top
        anchors.topMargin: icon.framed ? -6 : -8
        anchors.right: parent.right
        anchors.rightMargin: icon.framed ? -8 : -10
        width: Math.max(22, badgeLabel.implicitWidth + 10)
        height: 22
        radius: 11
        color: ColorManager.accentColor
        Text {
            id: badgeLabel
            objectName: "cart-count-badge-text"
            anchors.centerIn: parent
            text: icon.badgeText
            color: "white"
            font.pixelSize: 12; font.weight: Font.Black
        }
        NumberAnimation on scale {
            id: pop
            running: false
            from: 1.3; to: 1.0
            duration: 150
            easing.type: Easing.OutQuad
        }
    }
    onPopKeyChanged: {
        if ((NavFeedback ? NavFeedback.reduceMotion() : false)) { badge.scale = 1; return }
        pop.restart()
    }
}
