import QtQuick
import QtQuick.Controls
import Velmora

// The approval dialog's PIN keypad: 1 2 3 / 4 5 6 / 7 8 9 / C 0 <, always
// left to right; compact on a screen under 1000 high (a 900-high till keeps
// the whole dialog, keypad included, above the fold). Each key goes to the
// dialog's tapKey (feedback, then the field being typed).
Grid {
    id: keys
    property var dialog
    columns: 3
    spacing: 0
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    readonly property bool compact: dialog && dialog.parent ? dialog.parent.height < 1000 : false
    readonly property real gap: compact ? 3 : 4
    Repeater {
        model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "<"]
        delegate: Item {
            required property string modelData
            width: keys.width / 3
            height: (keys.compact ? 44 : 64) + 2 * keys.gap
            Button {
                objectName: "approval.key." + modelData
                anchors.fill: parent
                anchors.margins: keys.gap
                enabled: keys.dialog && keys.dialog.approval && !keys.dialog.approval.submitting && !keys.dialog.approval.setupSaving
                focusPolicy: Qt.NoFocus
                flat: false
                text: modelData === "<" ? "⌫" : modelData
                font.family: "Inter"; font.weight: Font.Bold
                font.pixelSize: modelData === "<" ? (keys.compact ? 22 : 26) : (keys.compact ? 24 : 32)
                onClicked: keys.dialog.tapKey(modelData)
            }
        }
    }
}
