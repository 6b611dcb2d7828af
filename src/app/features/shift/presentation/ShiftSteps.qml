import QtQuick
import Velmora

// The console's three steps: open, count, close. Steps before the current
// one carry a check mark, and so does the last one once it is reached.
Row {
    id: steps
    property int current: 1
    spacing: 4
    readonly property color n: { VoDialogKit.colors; return VoDialogKit.tone("neutral") }
    readonly property color muted: VoDialogKit.colors.body
    Repeater {
        model: [Tr.t("shiftConsole.stepOpen"), Tr.t("shiftConsole.stepCount"), Tr.t("shiftConsole.stepClose")]
        Row {
            required property string modelData
            required property int index
            readonly property int step: index + 1
            readonly property bool after: step > steps.current
            readonly property bool done: step < steps.current || (steps.current === 3 && step === 3)
            spacing: 4
            Rectangle {
                visible: index > 0
                width: 14; height: 2
                anchors.verticalCenter: parent.verticalCenter
                color: parent.after ? steps.muted : steps.n
            }
            Rectangle {
                objectName: "shift.step." + parent.step + (parent.done ? ".done" : "")
                height: 28
                width: chip.implicitWidth + 20
                radius: 14
                color: parent.step === steps.current ? Qt.rgba(steps.n.r, steps.n.g, steps.n.b, 0.12) : "transparent"
                border.width: 1
                border.color: parent.after ? steps.muted : steps.n
                Row {
                    id: chip
                    anchors.centerIn: parent
                    spacing: 4
                    KitIcon { visible: parent.parent.parent.done; width: 14; height: 14; name: "check"; color: steps.n; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: modelData
                        color: parent.parent.parent.after ? steps.muted : steps.n
                        font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Bold
                    }
                }
            }
        }
    }
}
