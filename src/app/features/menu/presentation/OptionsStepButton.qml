import QtQuick
import QtQuick.Controls
import Velmora

// The square minus or plus beside the weight field and the quantity.
AbstractButton {
    id: step
    property bool plus: true
    focusPolicy: Qt.NoFocus
    implicitWidth: 56; implicitHeight: 56
    background: Rectangle { radius: 8; color: AppTokens.brand }
    contentItem: Item {
        Rectangle { anchors.centerIn: parent; width: 20; height: 3; radius: 1; color: "white" }
        Rectangle { anchors.centerIn: parent; width: 3; height: 20; radius: 1; color: "white"; visible: step.plus }
    }
}
