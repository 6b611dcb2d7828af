import QtQuick
import QtQuick.Controls
import Velmora

// One choice of the options sheet (a size, colour, weight, sell unit or
// add-on): the label over an optional second line, at least 60 by 60.
// Selected chips are filled with the primary colour; a disabled chip is
// greyed and ignores taps, and disabled wins over selected.
AbstractButton {
    id: chip
    property string label
    property string second
    property bool selected: false
    property bool disabled: false
    readonly property bool dark: PosThemeController.isDark
    readonly property bool filled: selected && !disabled
    focusPolicy: Qt.NoFocus
    enabled: !disabled
    implicitWidth: Math.max(60, chipColumn.implicitWidth + 24)
    implicitHeight: Math.max(60, chipColumn.implicitHeight + 16)
    background: Rectangle {
        radius: 12
        color: chip.disabled ? ColorManager.bgLightColor
                             : chip.filled ? (chip.dark ? "white" : AppTokens.brand) : ColorManager.surfaceColor
        border.width: 1
        border.color: chip.filled ? color : ColorManager.layoutPanelBorder
    }
    contentItem: Item {
        Column {
            id: chipColumn
            anchors.centerIn: parent
            spacing: 2
            opacity: chip.disabled ? 0.5 : 1
            readonly property color ink: chip.disabled ? AppTokens.muted
                                                       : chip.filled ? (chip.dark ? "#0B1530" : "white") : ColorManager.darkTextColor
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: chip.label
                color: chipColumn.ink
                font.pixelSize: 13; font.weight: Font.Medium
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: chip.second.length > 0
                text: chip.second
                color: chipColumn.ink
                font.pixelSize: 9
            }
        }
    }
}
