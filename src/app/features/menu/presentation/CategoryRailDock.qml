import QtQuick
import Velmora

// The rail's dock list of categories: entries swell under the finger and
// make room around it, a tick sounds for each row the finger crosses, and a
// fling comes to rest on a whole row (or the very end). The entries are the
// nav model's listed categories; a tap picks one.
Item {
    id: dockList
    property CategoryNavModel nav
    property bool cards: false
    property real textScale: 1
    signal picked()
    readonly property var shape: CategorySizes.dockShape(cards, false, textScale)
    readonly property real extent: shape.extent
    readonly property real stride: shape.stride
    readonly property real maxScale: shape.maxScale
    readonly property real offset: dockView.contentY - dockView.originY
    readonly property alias view: dockView
    clip: true

    CategoryDockState {
        id: dock
        stride: dockList.stride
        feedback: NavFeedback
        onPressedChanged: {
            if (pressed) {
                lensDown.stop()
                if (!reduceMotion) lensUp.restart()
            } else {
                lensUp.stop()
                if (lens > 0) lensDown.restart()
                else lensClosed()
            }
        }
    }
    NumberAnimation { id: lensUp; target: dock; property: "lens"; to: 1; duration: 140 }
    NumberAnimation { id: lensDown; target: dock; property: "lens"; to: 0; duration: 200; onStopped: dock.lensClosed() }
    NumberAnimation {
        id: settle
        target: dockView; property: "contentY"
        duration: 260; easing.type: Easing.OutCubic
    }

    ListView {
        id: dockView
        objectName: "rail-dock-list"
        anchors.fill: parent
        model: dockList.nav ? dockList.nav.railEntries : null
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        footer: Item { width: 1; height: 12 }
        // Where a release at this velocity settles: whole rows, or the end.
        function settleFrom(velocity) {
            const top = Math.max(0, contentHeight - height)
            const t = CategorySizes.rowFlingTarget(dockList.offset, velocity, 0, top, dockList.stride)
            if (isNaN(t)) return false
            cancelFlick()
            settle.stop()
            settle.to = t + originY
            settle.start()
            return true
        }
        onFlickStarted: settleFrom(verticalVelocity)
        onMovementEnded: if (!settle.running) settleFrom(0)
        onContentYChanged: if (!lensDown.running) dock.scrolled(dockList.offset)
        delegate: Item {
            id: slot
            required property int index
            required property string categoryId
            required property string label
            required property bool selected
            width: ListView.view.width
            height: dockList.stride
            CategoryRailItem {
                objectName: "rail-cat-" + slot.categoryId
                width: parent.width
                transformOrigin: Item.Center
                y: dock.reduceMotion ? 0 : dock.shiftOf(slot.index, dockList.extent, dockList.maxScale, dockList.offset,
                                                        dock.hasFinger, dock.finger, dock.lens)
                scale: dock.reduceMotion ? 1 : dock.scaleOf(slot.index, dockList.extent, dockList.maxScale, dockList.offset,
                                                            dock.hasFinger, dock.finger, dock.lens)
                label: slot.label
                selected: slot.selected
                cards: dockList.cards
                textScale: dockList.textScale
                onClicked: { dockList.nav.pickRail(slot.index); dockList.picked() }
            }
        }
    }
    // Watches the finger without taking it from the list or its entries.
    Item {
        anchors.fill: parent
        PointHandler {
            id: finger
            target: null
            onActiveChanged: active ? dock.down(point.position.y, dockList.offset) : dock.up()
            onPointChanged: if (active) dock.move(point.position.y, dockList.offset)
        }
    }
}
