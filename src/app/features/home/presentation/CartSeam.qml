import QtQuick
import Velmora

// The 24-wide seam between the content and the cart: dragged sideways it
// previews a new cart width, a double tap returns to the medium width. It
// takes every touch that lands on it; off, it answers none.
Item {
    id: seam
    objectName: "cart-seam"
    property bool active: true
    property string valueLabel
    property string label
    signal dragStarted()
    signal dragMoved(real dx)
    signal dragEnded(real vx)
    signal reset()
    signal increase()
    signal decrease()
    width: 24

    Accessible.role: Accessible.Slider
    Accessible.name: label
    Accessible.description: valueLabel
    Accessible.onIncreaseAction: if (seam.active) seam.increase()
    Accessible.onDecreaseAction: if (seam.active) seam.decrease()

    Rectangle {
        anchors.centerIn: parent
        width: 8
        height: 40
        radius: 4
        color: ColorManager.borderOr("#CBD3E1")
        opacity: seam.active ? 1 : 0.4
    }

    // Opaque to touches, with the resize pointer while it works.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        cursorShape: seam.active ? Qt.SplitHCursor : Qt.ArrowCursor
    }

    DragHandler {
        id: drag
        enabled: seam.active
        target: null
        yAxis.enabled: false
        dragThreshold: 1
        property real lastX: 0
        property real lastVx: 0
        property bool wasCanceled: false
        onActiveChanged: {
            if (active) {
                lastX = 0
                lastVx = 0
                wasCanceled = false
                seam.dragStarted()
            } else {
                seam.dragEnded(wasCanceled ? 0 : lastVx)
            }
        }
        onTranslationChanged: {
            if (!active) return
            const dx = translation.x - lastX
            lastX = translation.x
            if (dx !== 0) lastVx = centroid.velocity.x
            seam.dragMoved(dx)
        }
        onCanceled: wasCanceled = true
    }

    TapHandler {
        enabled: seam.active
        onDoubleTapped: seam.reset()
    }
}
