import QtQuick
import Velmora.Core

// Applies the UI zoom to everything inside it: the content is laid out in a
// box of the zoomed size (width / zoom by height / zoom) and scaled by the
// zoom around the top-left corner, so it fills this item exactly. The view
// that holds it gives the zoom (the app shell: `zoom: ScreenUtil.zoom`);
// without one nothing is zoomed.
Item {
    id: root
    property real zoom: 1
    readonly property bool active: isFinite(zoom) && zoom > 0 && Math.abs(zoom - 1) >= 0.001
    readonly property real layoutWidth: active ? width / zoom : width
    readonly property real layoutHeight: active ? height / zoom : height
    default property alias content: box.data

    clip: active

    Item {
        id: box
        width: root.layoutWidth
        height: root.layoutHeight
        scale: root.active ? root.zoom : 1
        transformOrigin: Item.TopLeft
    }
}
