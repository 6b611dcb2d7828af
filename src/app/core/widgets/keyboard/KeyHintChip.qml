import QtQuick
import Velmora.Core

// A key hint ("F8", "Esc"), shown only once a hardware keyboard was seen.
Rectangle {
    id: chip
    property string label
    // The till's keyboard presence (KeyboardPresence), which the view that
    // places the chip gives; without one no hint shows.
    property QtObject keyboard: null
    readonly property bool keyboardSeen: keyboard ? keyboard.visible : false
    property bool plainSurface: true
    property color tint: "transparent"
    readonly property color c: tint.a > 0 ? tint : plainSurface ? PosNavColors.text : (ColorManager.isDark ? "#0B2265" : "white")
    visible: keyboardSeen
    LayoutMirroring.enabled: false
    implicitWidth: t.implicitWidth + 12
    implicitHeight: t.implicitHeight + 4
    radius: 5
    color: Qt.rgba(c.r, c.g, c.b, plainSurface ? 0.10 : 0.18)
    Text { id: t; anchors.centerIn: parent; text: chip.label; color: chip.c; font.family: "Inter"; font.pixelSize: 11; font.weight: Font.Bold }
}
