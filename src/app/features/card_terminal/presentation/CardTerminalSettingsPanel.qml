import QtQuick
import Velmora

// The card terminal settings: the terminal mode (off or the simulator), and
// for the simulator how the demo terminal answers, after how long, and its
// terminal id. Every change goes through the panel, which asks a manager's
// PIN first; while one is saved every control waits.
Item {
    id: view
    property QtObject panel
    readonly property var c: VoDialogKit.colors
    readonly property bool busy: panel ? panel.busy : false
    readonly property bool simulator: panel ? panel.simulator : false
    implicitHeight: body.implicitHeight + 40
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 24
            y: 12
            width: view.width - 48
            spacing: 14

            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 4; radius: 2; color: view.c.border }

            // The header: the icon, the title and the manager's lock.
            Item {
                width: parent.width
                height: Math.max(titleIcon.height, title.implicitHeight, lockHint.implicitHeight)
                KitIcon { id: titleIcon; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; width: 28; height: 28; name: "point_of_sale"; color: view.c.title }
                Text {
                    id: title
                    objectName: "card-terminal-title"
                    anchors.left: titleIcon.right; anchors.leftMargin: 10
                    anchors.right: lockHint.left; anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("cardTerminal.title")
                    elide: Text.ElideRight
                    color: view.c.title
                    font.family: "Cairo"; font.pixelSize: 20; font.bold: true
                }
                Row {
                    id: lockHint
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    KitIcon { width: 16; height: 16; anchors.verticalCenter: parent.verticalCenter; name: "lock"; color: ColorManager.mutedOr("#5F6A87") }
                    Text { anchors.verticalCenter: parent.verticalCenter; text: Tr.t("cardTerminal.managerHint"); color: ColorManager.mutedOr("#5F6A87"); font.family: "Cairo"; font.pixelSize: 13 }
                }
            }

            Text {
                width: parent.width
                text: Tr.t("cardTerminal.explain")
                wrapMode: Text.WordWrap
                color: view.c.body
                font.family: "Cairo"; font.pixelSize: 15
            }

            // The mode: two segments, one chosen.
            Row {
                id: modes
                objectName: "settings-card-terminal-mode"
                width: parent.width
                opacity: view.busy ? 0.5 : 1
                Repeater {
                    model: [ { simulator: false, key: "off", text: "cardTerminal.mode.off" },
                             { simulator: true, key: "simulator", text: "cardTerminal.mode.simulator" } ]
                    delegate: Rectangle {
                        id: segment
                        required property var modelData
                        required property int index
                        readonly property bool chosen: modelData.simulator === view.simulator
                        objectName: "settings-card-terminal-mode-" + modelData.key
                        width: modes.width / 2
                        height: 48
                        radius: 12
                        color: chosen ? view.c.button : view.c.field
                        border.width: 1
                        border.color: chosen ? view.c.button : view.c.border
                        Accessible.role: Accessible.Button
                        Accessible.name: Tr.t(modelData.text)
                        Accessible.checked: chosen
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            KitIcon { visible: segment.chosen; width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter; name: "check"; color: view.c.onButton }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Tr.t(modelData.text)
                                color: segment.chosen ? view.c.onButton : view.c.title
                                font.family: "Cairo"; font.pixelSize: 16; font.bold: segment.chosen
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: !view.busy && view.panel !== null
                            onClicked: view.panel.chooseMode(segment.modelData.simulator)
                        }
                    }
                }
            }

            // The demo terminal's answers, only for the simulator.
            Column {
                visible: view.simulator
                width: parent.width
                spacing: 14

                SimulatorStrip { width: parent.width }

                Text {
                    width: parent.width
                    text: Tr.t("cardTerminal.outcomeHeading")
                    wrapMode: Text.WordWrap
                    color: view.c.title
                    font.family: "Cairo"; font.pixelSize: 16; font.bold: true
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    opacity: view.busy ? 0.5 : 1
                    Repeater {
                        model: view.panel ? view.panel.outcomes : null
                        delegate: VoChoiceChip {
                            required property int index
                            required property string key
                            required property string labelKey
                            required selected
                            objectName: "card-terminal-outcome-" + key
                            label: Tr.t(labelKey)
                            icon: "credit_card"
                            onTapped: if (!view.busy) view.panel.chooseOutcome(index)
                        }
                    }
                }

                Text {
                    objectName: "card-terminal-delay"
                    width: parent.width
                    text: Tr.t("cardTerminal.answerAfter", [view.panel ? view.panel.delay : 0])
                    color: view.c.title
                    font.family: "Cairo"; font.pixelSize: 16; font.bold: true
                }
                Row {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: view.panel ? view.panel.delays : null
                        delegate: PosSecondaryButton {
                            required property int seconds
                            required property bool current
                            objectName: "card-terminal-delay-" + seconds
                            width: 64
                            label: String(seconds)
                            hasAction: !current && !view.busy
                            onClicked: view.panel.chooseDelay(seconds)
                        }
                    }
                }

                Row {
                    width: parent.width
                    Text { text: Tr.t("cardTerminal.terminalId"); color: view.c.body; font.family: "Cairo"; font.pixelSize: 15 }
                    Text {
                        objectName: "card-terminal-id"
                        text: view.panel ? view.panel.terminalId : ""
                        LayoutMirroring.enabled: false
                        color: view.c.title
                        font.family: "Cairo"; font.pixelSize: 15; font.bold: true
                    }
                }
            }
        }
    }
}
