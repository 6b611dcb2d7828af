import QtQuick
import Velmora

// The PIN's progress: white boxes left to right, a dot in each filled one.
// A rise of the error count above 0 shakes the row sideways, turns every
// border and dot red while it shakes and plays the error feedback.
Item {
    id: dots
    property int count: 4
    property int filled: 0
    property int errorCount: 0
    property real dotSize: 14
    // Shake progress, 0 to 1; 1 at rest.
    property real t: 1.0
    readonly property bool shaking: shake.running
    readonly property color primary: ColorManager.blueMainColor
    // The till's key feedback, as the root serves it; none without a root.
    readonly property QtObject feedback: PinPadFeedback

    implicitWidth: PinDotsLook.rowWidth(count)
    implicitHeight: PinDotsLook.boxHeight
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Indicator
    Accessible.name: Tr.t("auth.pinDigits", [Math.min(dots.filled, dots.count), dots.count])

    onErrorCountChanged: {
        if (errorCount <= 0) return
        if (dots.feedback) dots.feedback.error()
        shake.restart()
    }
    NumberAnimation {
        id: shake
        target: dots; property: "t"; from: 0; to: 1
        duration: PinDotsLook.shakeMs
    }

    Item {
        id: row
        objectName: "pinDots.row"
        x: PinDotsLook.shakeOffset(dots.t)
        width: dots.implicitWidth
        height: dots.implicitHeight
        Repeater {
            model: dots.count
            Rectangle {
                id: box
                required property int index
                readonly property bool on: index < dots.filled
                // What the border moves to; the border follows in 150 ms.
                readonly property color borderTarget: PinDotsLook.borderColor(on, dots.shaking, dots.primary)
                readonly property real borderTargetWidth: PinDotsLook.borderWidth(on, dots.shaking)
                objectName: "pinDots.dot" + index
                x: PinDotsLook.boxX(index)
                width: PinDotsLook.boxWidth
                height: PinDotsLook.boxHeight
                radius: PinDotsLook.boxRadius
                color: "white"
                border.width: borderTargetWidth
                border.color: borderTarget
                Behavior on border.color { ColorAnimation { duration: PinDotsLook.boxMs } }
                Behavior on border.width { NumberAnimation { duration: PinDotsLook.boxMs } }
                Rectangle {
                    objectName: "pinDots.fill" + box.index
                    anchors.centerIn: parent
                    width: dots.dotSize
                    height: dots.dotSize
                    radius: dots.dotSize / 2
                    color: PinDotsLook.dotColor(dots.shaking, dots.primary)
                    scale: box.on ? 1 : 0
                    visible: scale > 0
                    Behavior on scale { NumberAnimation { duration: PinDotsLook.dotMs; easing.type: Easing.OutCubic } }
                }
            }
        }
    }
}
