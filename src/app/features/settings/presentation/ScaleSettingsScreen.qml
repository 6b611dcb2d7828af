import QtQuick
import QtQuick.Controls
import Velmora

// Where the cashier connects the weighing scale: the link, its protocol or a
// ready preset and its parameters beside a live panel that tests, zeroes and
// diagnoses it. The page edits a working copy; Save hands it to the scale.
PosFitPage {
    id: page
    objectName: "page.ScaleSettingsScreen"

    ScaleSettingsModel {
        id: vm
        ports: ScaleSettingsPorts
    }
    readonly property alias vm: vm
    readonly property bool wide: width >= 720

    title: Tr.t("Scale")
    subtitle: Tr.t("Connect, test and zero the weighing scale")
    icon: "scale"
    canPop: AppRouter ? AppRouter.canPop() : false
    onBackRequested: if (AppRouter && AppRouter.canPop()) AppRouter.pop()
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    actions: [
        PosPrimaryButton {
            objectName: "scale.save"
            width: 150; height: 48
            icon: "check"
            label: Tr.t("Save")
            onClicked: vm.save(page)
        }
    ]

    component Caption: Text {
        width: parent ? parent.width : 0
        color: page.c.title
        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
        wrapMode: Text.Wrap
    }

    Flickable {
        id: settingsScroll
        x: 0; y: 0
        width: page.wide ? (parent.width - 12) * 3 / 5 : parent.width
        height: page.wide ? parent.height : Math.max(0, parent.height - live.height - 12)
        contentHeight: settingsPanel.height
        clip: true

        PosPanel {
            id: settingsPanel
            width: settingsScroll.width
            height: settingsColumn.height + 2 * padding

            Column {
                id: settingsColumn
                // The panel's inner frame keeps its padding already.
                width: parent.width
                spacing: 10

                Item {
                    width: parent.width; height: 40
                    Caption { anchors.verticalCenter: parent.verticalCenter; text: Tr.t("Enable scale") }
                    Switch {
                        objectName: "scale.enable"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        checked: vm.enabled
                        onToggled: vm.setEnabled(checked)
                    }
                }

                Column {
                    width: parent.width
                    spacing: 10
                    visible: vm.enabled

                    Caption { text: Tr.t("Connection type") }
                    Flow {
                        width: parent.width; spacing: 8
                        Repeater {
                            model: [{type: "tcp", key: "Network (TCP/IP)"}, {type: "serial", key: "Serial / USB"},
                                    {type: "simulator", key: "Simulator"}]
                            PosFilterChip {
                                required property var modelData
                                objectName: "scale.type." + modelData.type
                                label: Tr.t(modelData.key)
                                selected: vm.connectionType === modelData.type
                                onClicked: vm.setConnectionType(modelData.type)
                            }
                        }
                        PosFilterChip {
                            objectName: "scale.type.bluetooth"
                            label: Tr.t("Bluetooth (soon)")
                            opacity: 0.45
                            enabled: false
                        }
                    }

                    Caption { text: Tr.t("Protocol") }
                    Flow {
                        width: parent.width; spacing: 8
                        Repeater {
                            model: vm.protocols
                            PosFilterChip {
                                required property string modelData
                                objectName: "scale.protocol." + modelData
                                label: Tr.t("scaleSmart.protocol." + modelData)
                                selected: vm.protocol === modelData
                                onClicked: vm.setProtocol(modelData)
                            }
                        }
                    }

                    Caption { text: Tr.t("scaleSmart.preset.label") }
                    Flow {
                        width: parent.width; spacing: 8
                        Repeater {
                            model: vm.presets
                            PosFilterChip {
                                required property string modelData
                                objectName: "scale.preset." + modelData
                                label: Tr.t("scaleSmart.preset." + modelData)
                                selected: vm.selectedPreset === modelData
                                onClicked: vm.applyPreset(modelData)
                            }
                        }
                    }

                    Row {
                        visible: vm.connectionType === "tcp"
                        width: parent.width; spacing: 8
                        TextField {
                            objectName: "scale.host"
                            width: (parent.width - 8) * 2 / 3
                            placeholderText: Tr.t("Host / IP")
                            text: vm.hostText
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhUrlCharactersOnly
                            onTextEdited: vm.hostText = text
                        }
                        Column {
                            width: (parent.width - 8) / 3
                            TextField {
                                objectName: "scale.port"
                                width: parent.width
                                placeholderText: Tr.t("Port")
                                text: vm.portText
                                inputMethodHints: Qt.ImhDigitsOnly
                                onTextEdited: vm.portText = text
                            }
                            // Its room kept, so the row does not move as
                            // the line comes and goes.
                            Text {
                                objectName: "scale.portError"
                                width: parent.width; height: 30
                                text: vm.portError
                                color: VoDialogKit.tone("danger")
                                font.family: "Cairo"; font.pixelSize: 11
                                wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                            }
                        }
                    }

                    Column {
                        visible: vm.connectionType === "serial"
                        width: parent.width; spacing: 8
                        Row {
                            width: parent.width; spacing: 8
                            ComboBox {
                                objectName: "scale.serialPort"
                                visible: vm.hasSerialPorts || vm.loadingPorts
                                width: parent.width - refreshPorts.width - baudField.width - 16
                                model: vm.serialPorts
                                textRole: "label"
                                valueRole: "portName"
                                currentIndex: indexOfValue(vm.serialPortName)
                                displayText: currentIndex < 0 ? Tr.t("Serial port") : currentText
                                onActivated: vm.setSerialPort(currentValue)
                            }
                            Text {
                                objectName: "scale.noPorts"
                                visible: !vm.hasSerialPorts && !vm.loadingPorts
                                width: parent.width - refreshPorts.width - baudField.width - 16
                                text: Tr.t("No serial devices found — plug in the scale and tap refresh")
                                color: page.c.dark ? "#FCD34D" : "#B45309"
                                font.family: "Cairo"; font.pixelSize: 13
                                wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                            }
                            ToolButton {
                                id: refreshPorts
                                objectName: "scale.refreshPorts"
                                width: 40; height: 40
                                enabled: !vm.loadingPorts
                                ToolTip.text: Tr.t("Refresh ports")
                                ToolTip.visible: hovered
                                onClicked: vm.loadSerialPorts()
                                KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "refresh"; color: page.c.title }
                            }
                            Column {
                                id: baudField
                                width: 140
                                TextField {
                                    objectName: "scale.baud"
                                    width: parent.width
                                    placeholderText: Tr.t("Baud rate")
                                    text: vm.baudText
                                    inputMethodHints: Qt.ImhDigitsOnly
                                    onTextEdited: vm.baudText = text
                                }
                                Text {
                                    objectName: "scale.baudHint"
                                    width: parent.width; height: 30
                                    maximumLineCount: 2; elide: Text.ElideRight
                                    text: vm.baudError !== "" ? vm.baudError : "9600-8-N-1 " + Tr.t("default")
                                    color: vm.baudError !== "" ? VoDialogKit.tone("danger") : AppTokens.inkMuted
                                    font.family: "Cairo"; font.pixelSize: 11
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                        Flow {
                            width: parent.width; spacing: 12
                            Repeater {
                                model: [{name: "dataBits", key: "Data bits", values: ["7", "8"]},
                                        {name: "stopBits", key: "Stop bits", values: ["1", "2"]},
                                        {name: "parity", key: "Parity", values: ["N", "E", "O"]}]
                                Column {
                                    id: group
                                    required property var modelData
                                    spacing: 4
                                    Text {
                                        text: Tr.t(group.modelData.key)
                                        color: page.c.body
                                        font.family: "Cairo"; font.pixelSize: 12
                                    }
                                    Row {
                                        spacing: 6
                                        Repeater {
                                            model: group.modelData.values
                                            PosFilterChip {
                                                required property string modelData
                                                objectName: "scale." + group.modelData.name + "." + modelData
                                                label: modelData
                                                selected: String(vm[group.modelData.name]) === modelData
                                                onClicked: {
                                                    if (group.modelData.name === "dataBits") vm.setDataBits(Number(modelData))
                                                    else if (group.modelData.name === "stopBits") vm.setStopBits(Number(modelData))
                                                    else vm.setParity(modelData)
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                // For every store that weighs, whether or not the scale
                // is on: the layout its label scales print.
                Rectangle { visible: labelCard.visible; width: parent.width; height: 1; color: page.c.border }
                ScaleLabelFormatCard { id: labelCard; width: parent.width }
            }
        }
    }

    PosPanel {
        id: live
        x: page.wide ? settingsScroll.width + 12 : 0
        y: page.wide ? 0 : settingsScroll.height + 12
        width: page.wide ? parent.width - settingsScroll.width - 12 : parent.width
        height: liveColumn.height + 2 * padding

        Column {
            id: liveColumn
            width: parent.width
            spacing: 10

            PosStatusBanner {
                objectName: "scale.connection"
                width: parent.width
                icon: "circle"
                tone: vm.connected ? "success" : "danger"
                text: vm.connected ? Tr.t("Connected") : Tr.t("Disconnected")
                detail: vm.connectionType === "simulator" ? Tr.t("SIMULATOR") : ""
            }

            PosSecondaryButton {
                objectName: "scale.smart"
                visible: vm.connectionType !== "simulator"
                width: parent.width
                icon: "device_hub"
                label: vm.smartLabel
                enabled: !vm.diagnosing && !vm.testing
                onClicked: vm.diagnose(page)
            }
            ProgressBar { visible: vm.diagnosing; width: parent.width; indeterminate: true }

            Column {
                visible: vm.enabled
                width: parent.width; spacing: 10
                // Side by side while both labels fit, one over the other
                // in a narrow panel (the portrait window, a long language).
                Grid {
                    id: liveActions
                    readonly property bool stacked: width < 2 * Math.max(testButton.implicitWidth, tareButton.implicitWidth) + 8
                    width: parent.width; spacing: 8
                    columns: stacked ? 1 : 2
                    PosSecondaryButton {
                        id: testButton
                        objectName: "scale.test"
                        width: liveActions.stacked ? parent.width : (parent.width - 8) / 2
                        icon: "sync"
                        label: Tr.t("Test connection")
                        enabled: !vm.testing && !vm.diagnosing
                        onClicked: vm.test()
                    }
                    PosSecondaryButton {
                        id: tareButton
                        objectName: "scale.tare"
                        width: liveActions.stacked ? parent.width : (parent.width - 8) / 2
                        icon: "refresh"
                        label: Tr.t("Tare / Zero")
                        onClicked: vm.tare()
                    }
                }
                ProgressBar { visible: vm.testing; width: parent.width; indeterminate: true }
                PosStatusBanner {
                    objectName: "scale.reading"
                    visible: !vm.testing && vm.testReading !== ""
                    width: parent.width
                    tone: "success"; icon: "check"
                    text: Tr.t("Reading received")
                    detail: vm.testReading
                }
                PosStatusBanner {
                    objectName: "scale.noReading"
                    visible: !vm.testing && vm.testReading === "" && vm.noReading
                    width: parent.width
                    tone: "danger"; icon: "error"
                    text: Tr.t("No reading — check the connection")
                }

                Column {
                    visible: vm.connectionType === "simulator"
                    width: parent.width; spacing: 8
                    Rectangle { width: parent.width; height: 1; color: page.c.border }
                    Text {
                        width: parent.width
                        text: Tr.t("Put item on scale")
                        color: page.c.body
                        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.ExtraBold
                    }
                    Flow {
                        width: parent.width; spacing: 8
                        Repeater {
                            model: [0.25, 0.5, 1.0, 1.25]
                            PosFilterChip {
                                required property real modelData
                                objectName: "scale.sim." + modelData.toFixed(3)
                                label: modelData.toFixed(3) + " kg"
                                onClicked: vm.putSimulatedItem(modelData)
                            }
                        }
                        PosFilterChip {
                            objectName: "scale.sim.random"
                            label: Tr.t("Random weight")
                            onClicked: vm.putRandomSimulatedItem()
                        }
                        PosFilterChip {
                            objectName: "scale.sim.remove"
                            label: Tr.t("Remove item")
                            onClicked: vm.removeSimulatedItem()
                        }
                    }
                    Text {
                        objectName: "scale.sim.readout"
                        visible: text !== ""
                        width: parent.width
                        topPadding: 2
                        horizontalAlignment: Text.AlignHCenter
                        LayoutMirroring.enabled: false
                        text: vm.simulatorReadout
                        color: page.c.title
                        font.family: "Inter"; font.pixelSize: 28; font.weight: Font.ExtraBold
                    }
                }
            }
        }
    }
}
