import QtQuick
import QtQuick.Controls
import Velmora

// The pay button: label, total and the count of lines, on the pay green.
Button {
    id: bar
    property string label
    property string amountText
    property string linesText
    property bool cod: false
    property bool busy: false
    objectName: "cart-pay"
    implicitHeight: 72
    enabled: !busy
    readonly property color fill: PosThemeController.isDark ? "#34D399" : "#047857"
    readonly property color ink: PosThemeController.isDark ? "#022C22" : "white"
    background: Rectangle { radius: 14; color: bar.fill; opacity: bar.enabled ? 1 : 0.7 }
    contentItem: Item {
        implicitHeight: 48
        Row {
            id: line
            anchors.centerIn: parent
            spacing: 10
            scale: Math.min(1, (parent.width - 8) / Math.max(1, implicitWidth))
            CartGlyph { width: 24; height: 24; name: bar.cod ? "delivery" : "payments"; color: bar.ink; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "cart-pay-text"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.StyledText
                text: bar.label + "&nbsp;&nbsp;<span style=\"font-size:22px;font-weight:800\">\u2066" + bar.amountText + "\u2069</span>" + bar.linesText.replace(/ /g, "&nbsp;")
                color: bar.ink
                font.pixelSize: 17; font.weight: Font.DemiBold
                maximumLineCount: 1
            }
            KeyHintChip { label: "F8"; tint: bar.ink; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
