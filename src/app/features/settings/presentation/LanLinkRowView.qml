import QtQuick
import QtQuick.Controls
import Velmora

// The local link row: its switch (a tap on the row flips it too) and,
// while the link is on, the panel of what stops it, the pairing code, the
// till's address and the kitchen screens heard from.
Column {
    id: box
    required property string title
    required property string value
    property color muted
    property color titleColor
    property color brandInk
    readonly property color danger: ColorManager.dangerOr("#B91C1C")

    spacing: 8

    LanLinkSettingsRow {
        id: vm
        hub: LanLink
    }

    Item {
        width: box.width
        height: Math.max(56, head.implicitHeight + 20)
        MouseArea {
            objectName: "settings-row-lanLink"
            anchors.fill: parent
            enabled: !vm.busy
            onClicked: vm.toggle(!vm.enabled)
        }
        Row {
            id: head
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 14
            KitIcon { name: "device_hub"; width: 22; height: 22; color: box.brandInk; anchors.verticalCenter: parent.verticalCenter }
            Column {
                width: parent.width - 22 - 14 - lanSwitch.width - 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: box.title
                    elide: Text.ElideRight
                    color: box.titleColor
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold
                }
                Row {
                    width: parent.width
                    spacing: 6
                    KitIcon { name: "info"; width: 16; height: 16; color: box.muted; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "settings-value-lanLink"
                        width: parent.width - 22
                        text: box.value
                        wrapMode: Text.Wrap
                        color: box.muted
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                }
            }
            Switch {
                id: lanSwitch
                objectName: "settings-lan-link"
                anchors.verticalCenter: parent.verticalCenter
                enabled: !vm.busy
                checked: vm.enabled
                // The switch shows the hub, not the tap.
                onToggled: { const on = checked; checked = Qt.binding(function() { return vm.enabled }); vm.toggle(on) }
            }
        }
    }

    Column {
        objectName: "settings-lan-link-panel"
        visible: vm.enabled
        x: 36
        width: box.width - 36
        spacing: 6
        bottomPadding: 8

        Text {
            objectName: "settings-lan-link-problem"
            visible: vm.problem.length > 0
            width: parent.width
            text: vm.problem
            wrapMode: Text.Wrap
            color: box.danger
            font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
        }
        Text {
            width: parent.width
            text: Tr.t("settings.lanLink.code")
            color: box.muted
            font.family: "Cairo"; font.pixelSize: 13
        }
        Row {
            width: parent.width
            spacing: 16
            Text {
                objectName: "settings-lan-link-code"
                anchors.verticalCenter: parent.verticalCenter
                text: vm.code
                // A code reads left to right in both languages.
                LayoutMirroring.enabled: false
                textFormat: Text.PlainText
                color: box.titleColor
                font.family: "Inter"; font.pixelSize: 28; font.weight: Font.ExtraBold
            }
            Button {
                objectName: "settings-lan-link-new-code"
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                enabled: !vm.busy
                contentItem: Row {
                    spacing: 6
                    KitIcon { name: "refresh"; width: 18; height: 18; color: box.brandInk; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("settings.lanLink.newCode")
                        color: box.brandInk
                        font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.ExtraBold
                    }
                }
                onClicked: vm.rotate()
            }
        }
        Text {
            objectName: "settings-lan-link-rotate-error"
            visible: vm.rotateError.length > 0
            width: parent.width
            text: vm.rotateError
            wrapMode: Text.Wrap
            color: box.danger
            font.family: "Cairo"; font.pixelSize: 13
        }
        Text {
            objectName: "settings-lan-link-hint"
            width: parent.width
            text: vm.hint
            wrapMode: Text.Wrap
            color: box.muted
            font.family: "Cairo"; font.pixelSize: 13
        }
        Text {
            width: parent.width
            text: Tr.t("settings.lanLink.address")
            color: box.muted
            font.family: "Cairo"; font.pixelSize: 13
        }
        Text {
            objectName: "settings-lan-link-address"
            visible: vm.address.length > 0
            width: parent.width
            // Read left to right, on the side the screen's lines start.
            LayoutMirroring.enabled: false
            horizontalAlignment: I18n.isRtl ? Text.AlignRight : Text.AlignLeft
            text: "\u2066" + vm.address + "\u2069"
            color: box.titleColor
            font.family: "Inter"; font.pixelSize: 15; font.weight: Font.Bold
        }
        Row {
            visible: vm.address.length === 0
            width: parent.width
            spacing: 6
            KitIcon { name: "wifi_off"; width: 18; height: 18; color: box.danger; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "settings-lan-link-no-wifi"
                width: parent.width - 24
                text: Tr.t("settings.lanLink.noWifi")
                wrapMode: Text.Wrap
                color: box.titleColor
                font.family: "Cairo"; font.pixelSize: 13
            }
        }
        Text {
            width: parent.width
            text: Tr.t("settings.lanLink.screens")
            color: box.muted
            font.family: "Cairo"; font.pixelSize: 13
        }
        Text {
            objectName: "settings-lan-link-no-screens"
            visible: vm.screens.count === 0
            width: parent.width
            text: Tr.t("settings.lanLink.noScreens")
            color: box.titleColor
            font.family: "Cairo"; font.pixelSize: 13
        }
        Repeater {
            model: vm.screens
            delegate: Row {
                id: screenLine
                required property string title
                required property string age
                required property bool fresh
                required property int index
                objectName: "settings-lan-link-screen-" + index
                width: parent.width
                spacing: 8
                KitIcon {
                    objectName: "settings-lan-link-screen-mark-" + screenLine.index
                    name: "tablet"
                    width: 18; height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    color: screenLine.fresh ? ColorManager.successOr("#047857") : box.muted
                }
                Text {
                    width: parent.width - 26 - ageText.implicitWidth - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: screenLine.title
                    elide: Text.ElideRight
                    color: box.titleColor
                    font.family: "Cairo"; font.pixelSize: 13
                }
                Text {
                    id: ageText
                    anchors.verticalCenter: parent.verticalCenter
                    text: screenLine.age
                    color: box.muted
                    font.family: "Cairo"; font.pixelSize: 12
                }
            }
        }
    }
}
