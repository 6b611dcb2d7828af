import QtQuick
import Velmora

// The letter under the finger, large in the middle of the list while the
// rail is touched; it never takes touches.
Item {
    id: bubble
    objectName: "letter-bubble"
    property LetterRailModel rail
    readonly property string label: rail ? rail.bubble : ""
    width: 88; height: 88
    enabled: false
    opacity: label !== "" ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 120 } }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.08)
    }
    Rectangle {
        anchors.fill: parent
        radius: 44
        color: PosThemeController.isDark ? "white" : ColorManager.brandFill
        Text {
            anchors.centerIn: parent
            text: bubble.label
            font.pixelSize: 44
            font.bold: true
            lineHeight: 1.1
            color: PosThemeController.isDark ? ColorManager.navyColor : "white"
        }
    }
}
