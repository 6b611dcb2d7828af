import QtQuick
import QtQuick.Controls
import Velmora.Core

// The search field look: surface fill, search icon at the start, border in
// the neutral tone (35 %, full while focused).
TextField {
    id: field
    property string hint
    readonly property color n: { VoDialogKit.colors; return VoDialogKit.tone("neutral") }
    placeholderText: hint
    implicitHeight: 52
    leftPadding: 44
    color: VoDialogKit.colors.title
    font.family: "Cairo"; font.pixelSize: 15
    background: Rectangle {
        radius: 14
        color: VoDialogKit.colors.surface
        border.width: 1.5
        border.color: field.activeFocus ? field.n : Qt.rgba(field.n.r, field.n.g, field.n.b, 0.35)
        KitIcon { x: 14; anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: "search"; color: field.n }
    }
}
