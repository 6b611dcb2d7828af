import QtQuick
import Velmora

// The prescription ("Rx") or controlled-drug mark of a tile or row.
Rectangle {
    id: tag
    property bool controlled: false
    property real fontSize: 9
    readonly property color tint: controlled ? (AppTokens.danger.a > 0 ? AppTokens.danger : "#B91C1C")
                                             : (PosThemeController.isDark ? "#93C5FD" : "#1D4ED8")
    radius: 4
    color: ColorManager.surfaceColor
    border.width: 1; border.color: tint
    width: tagText.implicitWidth + 8; height: tagText.implicitHeight + 2
    Text {
        id: tagText
        anchors.centerIn: parent
        text: tag.controlled ? Tr.t("menu.tag.controlled") : "Rx"
        color: tag.tint; font.bold: true; font.pixelSize: tag.fontSize
    }
}
