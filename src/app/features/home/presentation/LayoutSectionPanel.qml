import QtQuick
import Velmora

// The rounded, bordered frame of the main screen's panes (navigation,
// content, cart slot). Its content is kept inside the frame; the optional
// padding sits inside it.
Rectangle {
    id: panel
    default property alias content: inner.data
    property color fill: PosThemeController.isDark ? ColorManager.surfaceColor : "white"
    property real padding: 0
    color: fill
    radius: 12 * ScreenUtil.scaleRadius
    border.width: 1
    border.color: ColorManager.layoutPanelBorder

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: panel.padding + panel.border.width
        clip: true
    }
}
