import QtQuick
import Velmora

// The setup checklist on the sale pane: five first steps of a new store,
// ticked off from the till's own state; nothing when the checklist is not
// active or every required step is done.
Item {
    id: host
    property alias vm: vm
    width: parent ? parent.width : 600
    implicitHeight: vm.shown ? card.height : 0
    visible: vm.shown

    SetupChecklistCardModel { id: vm; training: TrainingMode; checklist: SetupChecklist; till: SetupChecklistTill; context: host }

    Rectangle {
        id: card
        objectName: "setup.checklist"
        width: parent.width
        height: column.implicitHeight + 16
        radius: 12
        color: AppTokens.surface
        border.color: AppTokens.border
        Accessible.role: Accessible.Grouping
        Accessible.name: vm.accessibleText

        Column {
            id: column
            x: 12
            y: 8
            width: parent.width - 24

            Item {
                objectName: "setup.checklist.toggle"
                width: parent.width
                height: Math.max(52, header.implicitHeight + 16)
                MouseArea { anchors.fill: parent; onClicked: vm.toggle() }
                Row {
                    id: header
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        anchors.verticalCenter: parent.verticalCenter
                        text: vm.title
                        color: AppTokens.ink
                        font.family: Typography.bodyLg.font.family
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        objectName: "setup.checklist.count"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u2066" + vm.done + "/" + vm.total + "\u2069"
                        color: AppTokens.accent
                        font.family: "Inter"
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                }
                Rectangle {
                    id: bar
                    anchors.left: header.right
                    anchors.leftMargin: 16
                    anchors.right: chevron.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    height: 6
                    radius: 3
                    color: Qt.rgba(AppTokens.accent.r, AppTokens.accent.g, AppTokens.accent.b, 0.15)
                    Rectangle {
                        objectName: "setup.checklist.progress"
                        height: parent.height
                        radius: 3
                        width: parent.width * (vm.total > 0 ? vm.done / vm.total : 0)
                        color: AppTokens.accent
                    }
                }
                PinViewIcon {
                    id: chevron
                    anchors.right: close.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22; height: 22
                    name: vm.expanded ? "collapse" : "expand"
                    color: AppTokens.inkMuted
                }
                Item {
                    id: close
                    objectName: "setup.checklist.close"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40; height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: vm.hideTip
                    KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "close"; color: AppTokens.inkMuted }
                    MouseArea { id: closeArea; anchors.fill: parent; hoverEnabled: true; onClicked: vm.hide() }
                    Rectangle {
                        visible: closeArea.containsMouse
                        anchors.top: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: tip.implicitWidth + 12; height: tip.implicitHeight + 6
                        radius: 4
                        color: AppTokens.ink
                        Text { id: tip; anchors.centerIn: parent; text: vm.hideTip; color: AppTokens.surface; font.pixelSize: 12 }
                    }
                }
            }

            Repeater {
                model: vm.expanded ? vm.rows : null
                Item {
                    id: step
                    required property string key
                    required property bool done
                    required property string shownLabel
                    required property string actionLabel
                    required property bool tappable
                    objectName: "setup.checklist." + key
                    width: column.width
                    height: Math.max(48, rowText.implicitHeight + 12)
                    MouseArea { anchors.fill: parent; enabled: step.tappable; onClicked: vm.tapRow(step.key) }
                    KitIcon {
                        id: mark
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22; height: 22
                        name: step.done ? "check_circle" : "circle"
                        color: step.done ? AppTokens.success : AppTokens.inkMuted
                    }
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        id: rowText
                        anchors.left: mark.right
                        anchors.leftMargin: 10
                        anchors.right: action.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: step.shownLabel
                        color: step.done ? AppTokens.inkMuted : AppTokens.ink
                        font.strikeout: step.done
                        font.family: Typography.bodyMd.font.family
                        font.pixelSize: 15
                    }
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        id: action
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: step.actionLabel
                        visible: text !== ""
                        color: step.tappable ? AppTokens.brand : AppTokens.inkMuted
                        font.family: Typography.bodyMd.font.family
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
}
