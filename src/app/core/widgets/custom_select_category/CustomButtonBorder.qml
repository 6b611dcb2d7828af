import QtQuick
import Velmora.Core

// The category pill of the menu's category strip: a panel, whose corners
// every chip of the same look shares (RoundedPanel).
RoundedPanel {
    id: pill
    property string label
    property bool selected: false
    readonly property color primary: ColorManager.blueMainColor
    readonly property color nav: PosNavColors.text
    implicitWidth: Math.min(124, t.implicitWidth + 24)
    implicitHeight: t.implicitHeight + 12
    radius: 10
    color: selected ? primary : "#F2F7FF"
    borderWidth: selected ? 1.5 : 1
    borderColor: selected ? primary : Qt.rgba(nav.r, nav.g, nav.b, 0.45)
    Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
    Text {
        id: t
        anchors.centerIn: parent
        width: Math.min(implicitWidth, 100)
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        text: pill.label
        color: pill.selected ? "white" : pill.primary
        font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
    }
}
