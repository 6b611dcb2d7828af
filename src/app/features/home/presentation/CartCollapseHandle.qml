import QtQuick
import Velmora

// The round handle on the seam: collapses or expands the cart.
Item {
    id: handle
    objectName: "cart-collapse-handle"
    property bool collapsed: false
    property bool active: true
    property string label
    signal toggled()
    width: 48
    height: 48
    opacity: active ? 1 : 0.4
    Behavior on opacity {
        enabled: !(NavFeedback ? NavFeedback.reduceMotion() : false)
        NumberAnimation { duration: 120 }
    }

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (handle.active) handle.toggled()

    // A soft shadow under the circle.
    Rectangle {
        anchors.centerIn: circle
        anchors.verticalCenterOffset: 1.5
        width: 34
        height: 34
        radius: 17
        color: "#1A0B1530"
    }
    Rectangle {
        id: circle
        anchors.centerIn: parent
        width: 32
        height: 32
        radius: 16
        color: PosThemeController.isDark ? ColorManager.surfaceColor : "white"
        border.width: 1
        border.color: ColorManager.borderOr("#CBD3E1")
        // Towards the content when collapsed (the way the cart will grow).
        CartChevron {
            anchors.centerIn: parent
            pointsLeft: handle.collapsed !== Tr.isRtl
        }
    }
    TapHandler {
        enabled: handle.active
        onTapped: handle.toggled()
    }
}
