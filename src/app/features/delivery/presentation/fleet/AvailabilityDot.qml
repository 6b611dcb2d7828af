import QtQuick
import QtQuick.Controls
import Velmora

// A driver's availability as a 10 px dot: online green, on a delivery the
// accent, offline grey, none (a deactivated driver) red.
Rectangle {
    id: dot
    property string availability: ""
    width: 10; height: 10; radius: 5
    color: availability === "online" ? "#00CC66"
         : availability === "on_delivery" ? ColorManager.accentColor
         : availability === "" ? "#FF6666"
         : ColorManager.mutedOr("#475569")
    readonly property string tip: availability === "" ? "" : Tr.t("delivery.availability." + availability)
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && tip.length > 0
    ToolTip.text: tip
}
