import QtQuick
import Velmora

// One button per pay method, in the screen's order, of equal width; each
// shows its position as the key that picks it. A method that needs the
// network is faded and inert while offline.
Item {
    id: bar
    readonly property real spacing: 10
    readonly property int count: PayScreen ? PayScreen.methods.count : 0
    readonly property real buttonWidth: (width - spacing * Math.max(0, count - 1)) / Math.max(1, count)
    implicitHeight: 76
    readonly property bool mirrored: LayoutMirroring.enabled
    Repeater {
        model: PayScreen ? PayScreen.methods : null
        delegate: Rectangle {
            id: button
            required property int index
            required property int methodIndex
            required property string label
            required property string shortcut
            required property bool selected
            required property bool offlineBlocked
            objectName: "pay-method-" + methodIndex
            width: bar.buttonWidth
            // In button order from the start edge of the writing direction.
            x: bar.mirrored ? bar.width - (index + 1) * bar.buttonWidth - index * bar.spacing
                            : index * (bar.buttonWidth + bar.spacing)
            height: 76
            radius: 14
            opacity: offlineBlocked ? 0.45 : 1
            color: selected ? Qt.rgba(ColorManager.payFill.r, ColorManager.payFill.g, ColorManager.payFill.b, 0.10) : "transparent"
            border.width: selected ? 2.5 : 1.5
            border.color: selected ? ColorManager.payFill
                                   : Qt.rgba(ColorManager.inkColor.r, ColorManager.inkColor.g, ColorManager.inkColor.b, 0.25)
            Accessible.role: Accessible.Button
            Accessible.name: label
            Accessible.checked: selected
            Text {
                anchors.centerIn: parent
                width: parent.width - 16
                horizontalAlignment: Text.AlignHCenter
                text: button.offlineBlocked ? Tr.t("pay.needsNet") : button.label
                color: ColorManager.inkColor
                font.pixelSize: 17
                font.weight: button.selected ? Font.Bold : Font.DemiBold
                elide: Text.ElideRight
            }
            KeyHintChip {
                keyboard: KeyboardPresence
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 6
                label: button.shortcut
            }
            MouseArea {
                anchors.fill: parent
                enabled: !button.offlineBlocked
                onClicked: PayScreen.selectMethod(button.methodIndex)
            }
        }
    }
}
