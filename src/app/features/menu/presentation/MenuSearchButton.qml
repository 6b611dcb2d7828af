import QtQuick
import QtQuick.Controls
import Velmora

// The outlined search button of the collapsed search.
AbstractButton {
    id: button
    width: 52; height: 52
    focusPolicy: Qt.NoFocus
    ToolTip.visible: hovered
    ToolTip.text: Tr.t("menu.searchTooltip")
    Accessible.name: Tr.t("menu.searchTooltip")
    background: Rectangle {
        radius: 12
        color: button.pressed ? ColorManager.selectedTint : ColorManager.cardColor
        border.width: 1
        border.color: ColorManager.fieldBorderColor
    }
    contentItem: Item {
        KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "search"; color: AppTokens.ink }
    }
}
