import QtQuick
import QtQuick.Controls
import Velmora

// What this till knows of itself, for a support call: its hardware, build,
// identity and signed-in account, with the device id copied whole.
PosFitPage {
    id: page
    objectName: "page.DeviceInfoScreen"
    title: Tr.t("About this device")
    icon: "info"
    canPop: true
    onBackRequested: vm.back()
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    DeviceInfoPage {
        id: vm
        till: SettingsTill
    }

    Flickable {
        anchors.fill: parent
        contentHeight: card.height + 48
        clip: true
        AppCard {
            id: card
            objectName: "device-info-card"
            x: Math.max(0, (parent.width - width) / 2); y: 24
            width: Math.min(parent.width, 720)
            height: Math.max(200, body.height + 32)
            Column {
                id: body
                width: card.width - 32
                spacing: 0
                Row {
                    width: parent.width
                    height: 48
                    spacing: 10
                    KitIcon { width: 22; height: 22; anchors.verticalCenter: parent.verticalCenter; name: "info"; color: AppTokens.brand }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("About this device")
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Medium
                    }
                }
                AppLoadingIndicator {
                    objectName: "device-info-loading"
                    visible: !vm.ready
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Repeater {
                    model: vm.ready ? vm.rows : null
                    delegate: Item {
                        required property string rowKey
                        required property string icon
                        required property string label
                        required property string value
                        required property bool copyable
                        required property int index
                        objectName: "device-info-row-" + index
                        width: body.width
                        height: Math.max(56, texts.implicitHeight + 16)
                        Rectangle { visible: parent.index > 0; width: parent.width; height: 1; color: AppTokens.border }
                        KitIcon { id: mark; width: 18; height: 18; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; name: parent.icon; color: AppTokens.inkMuted }
                        Column {
                            id: texts
                            anchors.left: mark.right; anchors.leftMargin: 12
                            anchors.right: copy.visible ? copy.left : parent.right; anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            Text { width: parent.width; text: label; color: AppTokens.inkMuted; elide: Text.ElideRight
                                   font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Medium }
                            Text { objectName: "device-info-value-" + index; width: parent.width; text: value; color: AppTokens.ink
                                   maximumLineCount: 2; elide: Text.ElideRight; wrapMode: Text.Wrap
                                   font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold }
                        }
                        ToolButton {
                            id: copy
                            objectName: "device-info-copy"
                            visible: copyable
                            width: 48; height: 48
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            ToolTip.visible: hovered
                            ToolTip.text: Tr.t("Copy")
                            contentItem: Text { text: Tr.t("Copy"); color: AppTokens.brand; horizontalAlignment: Text.AlignHCenter
                                                verticalAlignment: Text.AlignVCenter; font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.ExtraBold }
                            onClicked: vm.copyDeviceId()
                        }
                    }
                }
            }
        }
    }
}
