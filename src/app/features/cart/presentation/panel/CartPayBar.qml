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
    // Why pay waits ("offers", "coupon") or what it asks first ("approval"),
    // with the text saying so; "" when it can start.
    property string hold: ""
    property string holdText: ""
    property string askAgainLabel: ""
    signal askManagerAgain()
    objectName: "cart-pay"
    implicitHeight: 72
    enabled: !busy && (hold === "" || hold === "approval")
    onClicked: if (hold === "approval") askManagerAgain()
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
            KeyHintChip { keyboard: KeyboardPresence; label: "F8"; tint: bar.ink; anchors.verticalCenter: parent.verticalCenter }
        }
        // While pay waits or needs a manager, the bar says why instead.
        Rectangle {
            anchors.fill: parent
            visible: bar.hold !== ""
            color: bar.fill
            radius: 10
            Column {
                anchors.centerIn: parent
                width: parent.width - 8
                spacing: 2
                Text {
                    objectName: "cart-pay-hold"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: bar.holdText
                    color: bar.ink
                    font.pixelSize: 15; font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "cart-pay-ask-again"
                    visible: bar.hold === "approval"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: bar.askAgainLabel
                    color: bar.ink
                    font.pixelSize: 17; font.weight: Font.Bold; font.underline: true
                    elide: Text.ElideRight
                }
            }
        }
    }
}
