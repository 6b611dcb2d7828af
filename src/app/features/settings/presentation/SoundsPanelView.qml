import QtQuick
import QtQuick.Controls
import Velmora

// The till's sounds: the new-order sound (off asks a manager), the master
// switch over the taps, orders, alerts and print switches, the volume and
// a test sound.
Column {
    id: panel
    objectName: "settings-sounds-panel"
    property var till
    property color muted
    property color titleColor
    property color divider
    spacing: 4

    SoundsSettingsPanel {
        id: vm
        till: panel.till
    }

    component Line: Rectangle { width: panel.width; height: 1; color: panel.divider }
    component SoundSwitch: Item {
        id: line
        property string title
        property string subtitle
        property bool on
        property alias switchName: control.objectName
        signal toggled(bool on)
        width: panel.width
        height: Math.max(52, words.implicitHeight + 12)
        Column {
            id: words
            anchors.left: parent.left
            anchors.right: control.left; anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            Text { width: parent.width; text: line.title; color: line.enabled ? panel.titleColor : panel.muted
                   wrapMode: Text.Wrap; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold }
            Text { visible: line.subtitle !== ""; width: parent.width; text: line.subtitle; color: panel.muted
                   wrapMode: Text.Wrap; font.family: "Cairo"; font.pixelSize: 13 }
        }
        Switch {
            id: control
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: line.on
            onToggled: {
                const wanted = checked
                checked = Qt.binding(function() { return line.on })
                line.toggled(wanted)
            }
        }
    }

    // A column sets its children at its left edge in every language: each
    // is as wide as the panel, or keeps to the reading side by anchor.
    Text { width: panel.width; text: Tr.t("Sounds"); color: panel.titleColor; font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold; bottomPadding: 4 }

    Item {
        width: panel.width
        height: chimeWords.implicitHeight + 16
        KitIcon {
            id: bell
            objectName: vm.chime ? "settings-chime-bell-on" : "settings-chime-bell-off"
            width: 22; height: 22
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            name: vm.chime ? "bell" : "campaign"
            color: vm.chime ? panel.titleColor : panel.muted
        }
        Column {
            id: chimeWords
            anchors.left: bell.right; anchors.leftMargin: 10
            anchors.right: chimeSwitch.left; anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text { width: parent.width; text: vm.chimeTitle; color: panel.titleColor; wrapMode: Text.Wrap
                   font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold }
            Text { objectName: "settings-chime-line"; width: parent.width; text: vm.chimeLine; wrapMode: Text.Wrap
                   color: vm.chime ? panel.muted : ColorManager.dangerOr("#B91C1C")
                   font.family: "Cairo"; font.pixelSize: 16 }
            ManagerLockHint { anchors.left: parent.left }
        }
        Switch {
            id: chimeSwitch
            objectName: "settings-new-order-chime"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            enabled: !vm.busy
            checked: vm.chime
            onToggled: {
                const wanted = checked
                checked = Qt.binding(function() { return vm.chime })
                vm.setChime(wanted)
            }
        }
    }
    Line {}
    SoundSwitch { switchName: "settings-sounds-master"; title: Tr.t("Enable sounds"); subtitle: vm.masterLine; on: vm.master
                  onToggled: (on) => vm.setMaster(on) }
    Line {}
    SoundSwitch { switchName: "settings-sounds-taps"; title: Tr.t("Button taps"); on: vm.taps; enabled: vm.master
                  onToggled: (on) => vm.setCategory("taps", on) }
    SoundSwitch { switchName: "settings-sounds-orders"; title: Tr.t("Orders"); on: vm.orders; enabled: vm.master
                  onToggled: (on) => vm.setCategory("orders", on) }
    SoundSwitch { switchName: "settings-sounds-alerts"; title: Tr.t("Alerts"); on: vm.alerts; enabled: vm.master
                  onToggled: (on) => vm.setCategory("alerts", on) }
    Line {}
    SoundSwitch { switchName: "settings-sounds-print"; title: Tr.t("Print sound"); on: vm.print; enabled: vm.master
                  onToggled: (on) => vm.setPrint(on) }
    Line {}
    Text { width: panel.width; text: Tr.t("Volume"); color: panel.titleColor; font.family: "Cairo"; font.pixelSize: 15; topPadding: 8 }
    Row {
        width: panel.width
        spacing: 12
        Slider {
            id: volume
            objectName: "settings-sounds-volume"
            width: parent.width - testButton.width - volumeLabel.width - 24
            anchors.verticalCenter: parent.verticalCenter
            from: 0.1; to: 1.0; stepSize: 0.1
            snapMode: Slider.SnapAlways
            enabled: vm.volumeEnabled
            value: vm.volume
            onMoved: vm.setVolume(value)
        }
        Text { id: volumeLabel; objectName: "settings-sounds-volume-label"; width: 48; anchors.verticalCenter: parent.verticalCenter
               text: vm.volumeLabel; color: panel.titleColor; font.family: "Inter"; font.pixelSize: 14 }
        AppButton {
            id: testButton
            objectName: "settings-sounds-test"
            anchors.verticalCenter: parent.verticalCenter
            variant: "outline"
            icon: "play"
            label: Tr.t("Test")
            onClicked: vm.test()
        }
    }
}
