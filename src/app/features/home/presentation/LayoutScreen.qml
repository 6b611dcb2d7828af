import QtQuick
import Velmora

// The idle lock watches every press while the main screen is mounted.
DeviceLockGuard {
    PlaceholderPage {
        anchors.fill: parent
        pageName: "LayoutScreen"
        titleKey: "placeholder.pos"
    }
}
