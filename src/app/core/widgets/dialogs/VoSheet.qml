import QtQuick
import QtQuick.Controls
import Velmora.Core

// A modal bottom sheet: surface background, top corners 24, at most
// min(window, 840) wide, or 90 % of the window up to 1100 when wide.
VoDialogPopup {
    id: sheet
    property bool wide: false
    readonly property real maxSheetWidth: VoDialogKit.sheetMaxWidth(parent ? parent.width : 840, wide)
    anchors.centerIn: undefined
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    margins: 0
    width: maxSheetWidth
    background: Rectangle {
        color: VoDialogKit.colors.surface
        radius: 24
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 24; color: parent.color }
    }
}
