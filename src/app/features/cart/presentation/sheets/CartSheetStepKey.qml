import QtQuick
import QtQuick.Controls
import Velmora

// A square step key of the cart's sheets: filled in the primary colour
// while it acts, light and muted while it does not.
Rectangle {
    id: key
    property string glyph
    property string tooltip
    property bool active: true
    signal tapped()
    width: 56; height: 56; radius: 12
    color: active ? ColorManager.blueMainColor : VoDialogKit.colors.field
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    ToolTip.text: tooltip
    ToolTip.visible: area.containsMouse && tooltip.length > 0
    Text {
        anchors.centerIn: parent
        text: key.glyph
        color: key.active ? "white" : AppTokens.muted
        font.family: "Inter"; font.pixelSize: 28; font.weight: Font.Bold
    }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; enabled: key.active; onClicked: key.tapped() }
}
