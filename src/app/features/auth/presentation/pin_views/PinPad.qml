import QtQuick
import Velmora

// The 4-digit PIN keypad: 1-2-3 / 4-5-6 / 7-8-9 / (space) 0 delete, always
// left to right. Each key plays its feedback, then runs its action; nothing
// reacts while the pad is disabled.
Item {
    id: pad
    property real keyHeight: 76
    property bool padEnabled: true
    signal digit(string d)
    signal deleted()

    readonly property real slotWidth: 100   // an 88-wide key and 6 on each side
    // The till's key feedback, as the root serves it; none without a root.
    readonly property QtObject feedback: PinPadFeedback
    implicitWidth: slotWidth * 3
    implicitHeight: (keyHeight + 12) * 4
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function press(label) {
        if (!pad.padEnabled) return
        if (pad.feedback) pad.feedback.tap(label)
        if (label === "del") pad.deleted()
        else pad.digit(label)
    }

    Column {
        Repeater {
            model: [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"], ["", "0", "del"]]
            Row {
                required property var modelData
                Repeater {
                    model: modelData
                    Item {
                        id: slot
                        required property string modelData
                        width: pad.slotWidth
                        height: pad.keyHeight + 12
                        Rectangle {
                            id: key
                            visible: slot.modelData !== ""
                            objectName: "pin-key-" + slot.modelData
                            anchors.centerIn: parent
                            width: 88
                            height: pad.keyHeight
                            radius: 16
                            color: area.pressed && pad.padEnabled ? Qt.darker(AppTokens.surface, 1.06) : AppTokens.surface
                            border.width: 1
                            border.color: AppTokens.border
                            opacity: pad.padEnabled ? 1.0 : 0.5
                            Accessible.role: Accessible.Button
                            Accessible.name: slot.modelData === "del" ? Tr.t("auth.pinDelete") : slot.modelData
                            Text {
                                anchors.centerIn: parent
                                visible: slot.modelData !== "del"
                                text: slot.modelData
                                color: AppTokens.brand
                                font.family: "Inter"
                                font.pixelSize: 32
                                font.weight: 800
                            }
                            KitIcon {
                                anchors.centerIn: parent
                                visible: slot.modelData === "del"
                                width: 30; height: 30
                                name: "backspace"
                                color: AppTokens.brand
                            }
                            MouseArea {
                                id: area
                                anchors.fill: parent
                                enabled: pad.padEnabled
                                onClicked: pad.press(slot.modelData)
                            }
                        }
                    }
                }
            }
        }
    }
}
