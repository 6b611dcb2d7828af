import QtQuick
import Velmora

// Above the rows in letters mode: the letter of the first product at the
// top of the list, with that letter's count when counts are shown.
Rectangle {
    id: header
    objectName: "letter-header"
    property LetterRailModel rail
    height: 28
    radius: 8
    color: ColorManager.surfaceColor
    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 12
        spacing: 8
        Rectangle { width: 3; height: 16; radius: 1.5; color: AppTokens.accent; anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: "letter-header-label"
            anchors.verticalCenter: parent.verticalCenter
            text: header.rail ? header.rail.currentLabel : ""
            font.pixelSize: 15
            font.bold: true
            color: PosNavColors.text
        }
        Text {
            visible: NavFeedback ? NavFeedback.showCounts : false
            anchors.verticalCenter: parent.verticalCenter
            text: header.rail ? String(header.rail.currentCount) : ""
            textFormat: Text.PlainText
            LayoutMirroring.enabled: false
            font.pixelSize: 12
            color: AppTokens.inkMuted
        }
    }
}
