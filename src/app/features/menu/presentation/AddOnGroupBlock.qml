import QtQuick
import QtQuick.Controls
import Velmora

// One add-on group of the options sheet: its name, the rule badge, what is
// still needed (or a check once met), the counter of a multi-choice group,
// the option chips, and the limit after a tap ran into it. Outlined in the
// danger colour after a blocked confirm while it is still unmet.
Rectangle {
    id: block
    property string groupId
    property string name
    property string badge
    property bool unmet: false
    property bool isRequired: false
    property string remaining
    property string counter
    property bool flash: false
    property string maxReached
    property var options
    signal optionTapped(string optionId)

    readonly property color ruleColor: unmet ? AppTokens.warning : AppTokens.muted
    objectName: "options-group-" + groupId
    implicitHeight: blockColumn.implicitHeight + 16
    radius: 10
    color: "transparent"
    border.width: flash ? 2 : 0
    border.color: AppTokens.danger

    Column {
        id: blockColumn
        x: 8; y: 8
        width: block.width - 16
        spacing: 8
        Flow {
            width: parent.width
            spacing: 8
            Text {
                text: block.name
                color: ColorManager.darkTextColor
                font.pixelSize: 14; font.weight: Font.Medium
            }
            Rectangle {
                objectName: "options-group-badge-" + block.groupId
                radius: 10
                height: badgeText.implicitHeight + 6
                width: badgeText.implicitWidth + 16
                color: "transparent"
                border.width: 1
                border.color: block.ruleColor
                Text { id: badgeText; anchors.centerIn: parent; text: block.badge; color: block.ruleColor; font.pixelSize: 11 }
            }
            Text {
                visible: block.isRequired && block.remaining.length > 0
                text: block.remaining
                color: block.ruleColor
                font.pixelSize: 12
            }
            Rectangle {
                visible: block.isRequired && block.remaining.length === 0
                width: 16; height: 16; radius: 8
                color: AppTokens.success
                Text { anchors.centerIn: parent; text: "\u2713"; color: "white"; font.pixelSize: 11; font.bold: true }
            }
            Text {
                visible: block.counter.length > 0
                text: block.counter
                color: block.ruleColor
                font.pixelSize: 12
            }
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: block.options
                delegate: OptionsChip {
                    required property string key
                    required label
                    required second
                    required selected
                    required disabled
                    objectName: "options-addon-" + key
                    onClicked: block.optionTapped(key)
                }
            }
        }
        Text {
            visible: block.maxReached.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: block.maxReached
            color: AppTokens.danger
            font.pixelSize: 12
        }
    }
}
