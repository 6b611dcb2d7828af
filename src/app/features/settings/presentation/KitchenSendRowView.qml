import QtQuick
import QtQuick.Controls
import Velmora

// The kitchen row: the store's send mode with its two-way selector (a
// spinner while a change runs), the last refusal under it, and this
// device's auto-print switch when the branch has no kitchen screen.
Column {
    id: box
    objectName: "settings-row-kitchenSend"
    required property var till
    required property string title
    property color muted
    property color titleColor
    property color brandInk

    spacing: 4

    KitchenSendSettingsRow {
        id: vm
        till: box.till
    }

    Item {
        visible: vm.showMode
        width: box.width
        height: visible ? Math.max(56, modeText.implicitHeight + 20) : 0
        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 14
            VelmoraChefHat { size: 22; width: 22; height: 22; color: box.brandInk; anchors.verticalCenter: parent.verticalCenter }
            Column {
                id: modeText
                width: parent.width - 22 - 14 - trailing.width - 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: box.title
                    elide: Text.ElideRight
                    color: box.titleColor
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold
                }
                Text {
                    objectName: "settings-kitchen-send-mode"
                    width: parent.width
                    text: vm.modeLine
                    wrapMode: Text.Wrap
                    color: box.muted
                    font.family: "Cairo"; font.pixelSize: 13
                }
            }
            Item {
                id: trailing
                width: selector.implicitWidth
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                BusyIndicator {
                    objectName: "settings-kitchen-send-busy"
                    visible: vm.busy
                    running: visible
                    width: 28; height: 28
                    anchors.centerIn: parent
                }
                Row {
                    id: selector
                    objectName: "settings-kitchen-send"
                    visible: !vm.busy
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0
                    Button {
                        objectName: "settings-kitchen-send-auto"
                        height: 44
                        checkable: true
                        checked: !vm.manual
                        text: Tr.t("settings.kitchenSend.automatic")
                        onClicked: { checked = Qt.binding(function() { return !vm.manual }); vm.choose(false) }
                    }
                    Button {
                        objectName: "settings-kitchen-send-chef"
                        height: 44
                        checkable: true
                        checked: vm.manual
                        icon.width: 0
                        contentItem: Row {
                            spacing: 6
                            VelmoraChefHat { size: 18; width: 18; height: 18; color: box.brandInk; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Tr.t("settings.kitchenSend.chefHat")
                                color: box.titleColor
                                font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
                            }
                        }
                        onClicked: { checked = Qt.binding(function() { return vm.manual }); vm.choose(true) }
                    }
                }
            }
        }
    }
    Text {
        objectName: "settings-kitchen-send-error"
        visible: vm.showMode && vm.error.length > 0
        width: box.width
        leftPadding: 36
        text: vm.error
        wrapMode: Text.Wrap
        color: ColorManager.dangerOr("#B91C1C")
        font.family: "Cairo"; font.pixelSize: 13
    }
    Item {
        visible: vm.showAutoPrint
        width: box.width
        height: visible ? Math.max(56, printText.implicitHeight + 20) : 0
        MouseArea {
            anchors.fill: parent
            onClicked: vm.setAutoPrint(!vm.autoPrint)
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 14
            KitIcon { name: "print"; width: 22; height: 22; color: box.brandInk; anchors.verticalCenter: parent.verticalCenter }
            Column {
                id: printText
                width: parent.width - 22 - 14 - printSwitch.width - 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: Tr.t("settings.kitchenAutoPrint")
                    elide: Text.ElideRight
                    color: box.titleColor
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold
                }
                Text {
                    width: parent.width
                    text: Tr.t("settings.kitchenAutoPrintValue")
                    wrapMode: Text.Wrap
                    color: box.muted
                    font.family: "Cairo"; font.pixelSize: 13
                }
            }
            Switch {
                id: printSwitch
                objectName: "settings-kitchen-auto-print-no-kds"
                anchors.verticalCenter: parent.verticalCenter
                checked: vm.autoPrint
                onToggled: vm.setAutoPrint(checked)
            }
        }
    }
}
