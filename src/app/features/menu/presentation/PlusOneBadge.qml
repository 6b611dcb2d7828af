import QtQuick
import Velmora

// The "+1" pill of an instant add: fades in over the first 20 % of 550 ms,
// holds, fades out over the last 35 %, rising by 0.6 of its height.
Item {
    id: badge
    signal done()
    height: pill.height
    y: 24 * ScreenUtil.scaleHeight
    enabled: false
    Rectangle {
        id: pill
        objectName: "plus-one-badge"
        anchors.horizontalCenter: parent.horizontalCenter
        y: -progress.value * 0.6 * height
        width: label.implicitWidth + 36; height: label.implicitHeight + 20
        radius: 24
        color: AppTokens.brand
        opacity: progress.value < 0.2 ? progress.value / 0.2 : progress.value < 0.65 ? 1 : Math.max(0, (1 - progress.value) / 0.35)
        Text { id: label; anchors.centerIn: parent; text: "+1"; color: "white"; font.pixelSize: 16; font.weight: Font.Medium }
    }
    QtObject { id: progress; property real value: 0 }
    NumberAnimation {
        target: progress; property: "value"; from: 0; to: 1; duration: 550
        running: true
        onFinished: badge.done()
    }
}
