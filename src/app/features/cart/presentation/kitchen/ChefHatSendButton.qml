import QtQuick
import QtQuick.Controls
import Velmora

// The chef-hat button above the pay bar: sends the ticked lines to the
// kitchen. Nothing shows while manual kitchen send is off, in delivery, or
// when no line waits for the kitchen.
Item {
    id: root
    property CartKitchenSend kitchen
    readonly property bool shown: kitchen !== null && kitchen.buttonVisible
    readonly property int ticked: kitchen ? kitchen.tickedCount : 0

    visible: shown
    implicitWidth: shown ? 240 : 0
    implicitHeight: shown ? 58 : 0
    Component.onCompleted: if (kitchen) kitchen.refreshSettings()

    Rectangle {
        id: button
        objectName: "cart-chef-hat-send"
        readonly property bool enabledNow: root.kitchen !== null && !root.kitchen.sending && root.ticked > 0
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 48
        radius: 12
        color: "transparent"
        border.width: 1.5
        border.color: PosNavColors.text
        opacity: enabledNow ? 1 : 0.6
        Accessible.role: Accessible.Button
        Accessible.name: label.text

        BusyIndicator {
            anchors.centerIn: parent
            width: 22; height: 22
            running: root.kitchen !== null && root.kitchen.sending
            visible: running
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            visible: !(root.kitchen !== null && root.kitchen.sending)
            VelmoraChefHat { size: 22; width: 22; height: 22; color: PosNavColors.text; anchors.verticalCenter: parent.verticalCenter }
            Text {
                id: label
                objectName: "cart-chef-hat-send-text"
                text: root.kitchen ? root.kitchen.buttonText : ""
                color: root.ticked > 0 ? PosNavColors.text : PosNavColors.muted
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                width: Math.min(implicitWidth, button.width - 60)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: button.enabledNow
            onClicked: root.kitchen.send()
        }
    }
}
