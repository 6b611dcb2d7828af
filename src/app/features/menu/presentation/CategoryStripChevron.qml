import QtQuick
import QtQuick.Controls
import Velmora

// A round scroll button over an end of the chip strip: white at 90 % with a
// slight shadow, a 20-pixel chevron pointing left or right.
AbstractButton {
    id: chevron
    property bool pointsLeft: true
    property string tip
    width: 28; height: 28
    focusPolicy: Qt.NoFocus
    Accessible.name: tip
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    background: Item {
        Rectangle { x: 0; y: 1; width: parent.width; height: parent.height; radius: width / 2; color: Qt.rgba(0, 0, 0, 0.12) }
        Rectangle { anchors.fill: parent; radius: width / 2; color: Qt.rgba(1, 1, 1, 0.9) }
    }
    contentItem: Item {
        // The chevron: two strokes meeting at the point.
        Item {
            anchors.centerIn: parent
            width: 20; height: 20
            rotation: chevron.pointsLeft ? 0 : 180
            Rectangle { x: 7; y: 8.9; width: 9; height: 2.2; radius: 1.1; color: ColorManager.darkTextColor; rotation: -45; transformOrigin: Item.Left }
            Rectangle { x: 7; y: 8.9; width: 9; height: 2.2; radius: 1.1; color: ColorManager.darkTextColor; rotation: 45; transformOrigin: Item.Left }
        }
    }
}
