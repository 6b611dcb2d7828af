import QtQuick
import Velmora

// The PIN's progress dots, left to right. A rise of the error count above 0
// shakes the row sideways (sin(4πt) · 8 · (1 − t)), turns every dot red while
// it shakes and plays the error feedback.
Item {
    id: dots
    property int count: 4
    property int filled: 0
    property int errorCount: 0
    property real dotSize: 14
    property real t: 1.0
    readonly property bool shaking: shake.running

    implicitWidth: row.implicitWidth
    implicitHeight: dotSize
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Indicator
    Accessible.name: Tr.t("auth.pinDigits", [Math.min(dots.filled, dots.count), dots.count])

    onErrorCountChanged: {
        if (errorCount <= 0) return
        PinKeyFeedback.error()
        shake.restart()
    }
    NumberAnimation { id: shake; target: dots; property: "t"; from: 0; to: 1; duration: 420 }

    Row {
        id: row
        objectName: "pinDots.row"
        x: Math.sin(4 * Math.PI * dots.t) * 8 * (1 - dots.t)
        spacing: dots.dotSize
        Repeater {
            model: dots.count
            Rectangle {
                required property int index
                readonly property bool on: index < dots.filled
                objectName: "pinDots.dot" + index
                width: dots.dotSize
                height: dots.dotSize
                radius: dots.dotSize / 2
                color: dots.shaking ? AppTokens.danger : on ? AppTokens.brand : "transparent"
                border.width: 1.5
                border.color: dots.shaking ? AppTokens.danger : on ? AppTokens.brand : AppTokens.muted
            }
        }
    }
}
