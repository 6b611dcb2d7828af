import QtQuick
import Velmora

// The letter rail along the list's end edge: a 48-wide hit area the list's
// full height with the 28-wide strip of letters inside it, 4 below its top
// and 4 above its bottom. Touching or dragging picks the letter under the
// finger and jumps the list there; the letters near the finger swell and
// move aside. The model lays the cells out; this only draws them.
Item {
    id: host
    objectName: "letter-rail"
    property LetterRailModel rail
    // The list it moves.
    property Flickable list
    width: 48
    visible: rail !== null && rail.shown
    Accessible.role: Accessible.ScrollBar
    Accessible.name: Tr.t("letters.rail")

    readonly property color inkColor: PosNavColors.text
    readonly property color accentColor: AppTokens.accent
    readonly property color mutedColor: AppTokens.inkMuted

    Binding { target: host.rail; property: "railHeight"; value: Math.max(0, host.height - 8) }
    Binding { target: host.rail; property: "rtl"; value: Tr.isRtl }
    Binding { target: host.rail; property: "reduceMotion"; value: (NavFeedback ? NavFeedback.reduceMotion() : false) }

    // The lens runs up in 140 ms and down in 200 ms; the model reads it back.
    property real lensValue: rail ? rail.lensTarget : 0
    Behavior on lensValue { NumberAnimation { duration: host.rail && host.rail.lensTarget > 0 ? 140 : 200 } }
    onLensValueChanged: if (rail) rail.lens = lensValue

    // The view places the row itself: far rows are laid out by estimate, so
    // an offset computed here could land elsewhere. At the end of the list
    // it stops at the last reachable offset.
    Connections {
        target: host.rail
        function onJumpRequested(offset, firstOfRow) {
            if (host.list) host.list.positionViewAtIndex(firstOfRow, GridView.Beginning)
        }
    }
    Connections {
        target: host.list
        function onContentYChanged() {
            const l = host.list
            if (!host.rail || !l) return
            const top = l.indexAt(l.contentX + l.width / 2, l.contentY + 1)
            if (top >= 0) host.rail.topIndexIs(top)
            else host.rail.scrolledTo(l.contentY - l.originY)
        }
    }

    Rectangle {
        id: strip
        x: (host.width - width) / 2
        y: 4
        width: 28
        height: Math.max(0, host.height - 8)
        radius: 14
        color: Qt.rgba(ColorManager.bgLightColor.r, ColorManager.bgLightColor.g, ColorManager.bgLightColor.b, 0.92)
        Repeater {
            model: host.rail ? host.rail.cells : null
            delegate: Item {
                required property string label
                required property real cx
                required property real cy
                required property real cellScale
                required property bool dot
                required property int tone
                Text {
                    visible: !dot
                    x: cx - width / 2
                    y: cy - height / 2
                    text: label
                    scale: cellScale
                    lineHeight: 1.0
                    font.pixelSize: host.rail ? host.rail.fontSize : 11
                    font.weight: tone === 1 ? 800 : 600
                    color: tone === 1 ? host.accentColor
                         : tone === 2 ? Qt.rgba(host.mutedColor.r, host.mutedColor.g, host.mutedColor.b, 0.35)
                         : host.inkColor
                }
                Rectangle {
                    visible: dot
                    x: cx - 1.5; y: cy - 1.5
                    width: 3; height: 3; radius: 1.5
                    color: host.mutedColor
                    opacity: 0.5
                }
            }
        }
    }

    MouseArea {
        objectName: "letter-rail-hit"
        anchors.fill: parent
        preventStealing: true
        onPressed: function(mouse) { host.rail.touchAt(mouse.y, height) }
        onPositionChanged: function(mouse) { if (pressed) host.rail.touchAt(mouse.y, height) }
        onReleased: host.rail.release()
        onCanceled: host.rail.release()
    }
}
