import QtQuick
import Velmora

// A delivery status as a pill: its label in the status colour on a 12 %
// tint of it.
Rectangle {
    id: chip
    property string label
    property string role: "primary"
    readonly property color tone: role === "success" ? "#00CC66"
                                : role === "danger" ? "#FF6666"
                                : role === "accent" ? ColorManager.accentColor
                                : ColorManager.brandInk
    implicitWidth: chipText.implicitWidth + 20
    implicitHeight: 24
    radius: 12
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
    Text {
        id: chipText
        anchors.centerIn: parent
        text: chip.label
        color: chip.tone
        font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Bold
    }
}
