import QtQuick
import Velmora.Core

// The inline numeric keypad: 1-9, ".", 0, del; always left to right, at
// most 360 high. A long press on del clears. Takes the keyboard focus and
// types hardware digits, "." and Backspace; Enter submits.
Item {
    id: pad
    property string text
    property bool decimal: true
    property int maxDigits: 0   // 0: no cap
    signal edited(string text)
    signal submitted()

    objectName: "pos-inline-keypad"
    implicitWidth: 320
    implicitHeight: 360
    focus: true
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    readonly property var c: VoDialogKit.colors

    function press(key) {
        const next = PosNumpadRules.apply(pad.text, key, pad.decimal, pad.maxDigits, false)
        if (next === pad.text) return
        pad.text = next
        pad.edited(next)
    }

    Keys.onPressed: (event) => {
        const k = PosNumpadRules.keyForEvent(event.key, event.text)
        if (k === "submit") { pad.submitted(); event.accepted = true }
        else if (k.length) { pad.press(k); event.accepted = true }
        else event.accepted = false
    }

    Grid {
        id: grid
        anchors.fill: parent
        columns: 3
        readonly property real cellW: width / 3
        readonly property real cellH: Math.min(height, 360) / 4
        Repeater {
            model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "del"]
            delegate: Item {
                required property string modelData
                width: grid.cellW
                height: grid.cellH
                Rectangle {
                    objectName: "keypad-" + parent.modelData
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 12
                    border.color: pad.c.border
                    color: parent.modelData === "del" ? pad.c.field : pad.c.surface
                    Text {
                        anchors.centerIn: parent
                        visible: parent.parent.modelData !== "del"
                        text: parent.parent.modelData
                        color: pad.c.title
                        font.family: "Inter"; font.pixelSize: 24; font.weight: Font.Bold
                    }
                    KitIcon {
                        anchors.centerIn: parent
                        visible: parent.parent.modelData === "del"
                        width: 24; height: 24
                        name: "backspace"
                        color: pad.c.title
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: pad.press(parent.parent.modelData)
                        onPressAndHold: if (parent.parent.modelData === "del") pad.press("clear")
                    }
                }
            }
        }
    }
}
