import QtQuick
import Velmora

// The idle lock watches every press while the main screen is mounted.
DeviceLockGuard {
    // The cart that was open when the till last closed comes back.
    CartAutosaveStart {}

    PlaceholderPage {
        anchors.fill: parent
        pageName: "LayoutScreen"
        titleKey: "placeholder.pos"
    }
}
