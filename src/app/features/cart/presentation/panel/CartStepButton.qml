import QtQuick
import QtQuick.Controls
import Velmora

// One step of the quantity stepper: a 48 × 48 target, filled while held.
Item {
    id: step
    property string icon
    property string label
    signal activated()
    implicitWidth: 48
    implicitHeight: 48
    Accessible.role: Accessible.Button
    Accessible.name: label
    ToolTip.text: label
    ToolTip.visible: area.containsMouse && label.length > 0
    ToolTip.delay: 600

    Rectangle {
        anchors.centerIn: parent
        width: 32; height: 32; radius: 8
        color: area.pressed ? (PosThemeController.isDark ? "white" : ColorManager.blueMainColor) : "transparent"
        border.color: Qt.rgba(PosNavColors.text.r, PosNavColors.text.g, PosNavColors.text.b, 0.25)
        CartGlyph {
            anchors.centerIn: parent
            width: 18; height: 18
            name: step.icon
            color: area.pressed ? (PosThemeController.isDark ? "#0B2265" : "white") : PosNavColors.text
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: step.activated()
    }
}
