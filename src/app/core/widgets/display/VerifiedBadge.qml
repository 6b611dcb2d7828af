import QtQuick
import QtQuick.Controls
import Velmora.Core

// The verified-store mark.
Rectangle {
    id: b
    property real size: 18
    width: size; height: size; radius: size / 2
    color: "#3B9EFF"
    KitIcon { anchors.centerIn: parent; width: b.size * 0.68; height: b.size * 0.68; name: "check"; color: "white" }
    ToolTip.text: Tr.t("verified_store_tooltip")
    ToolTip.visible: hover.hovered
    HoverHandler { id: hover }
}
