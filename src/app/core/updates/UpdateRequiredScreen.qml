import QtQuick
import QtQuick.Controls
import Velmora.Core

// The blocking update-required page: nothing behind it can be reached and
// every way back (back key, Escape, back gesture) is refused.
FocusScope {
    id: screen
    objectName: "updateRequiredScreen"
    focus: true
    // What it shows (UpdateRequiredModel): the gate's.
    property QtObject updateRequired: null

    Rectangle {
        anchors.fill: parent
        color: ColorManager.buttonColor
    }

    // Swallows every pointer event so the page underneath never sees one.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: (wheel) => { wheel.accepted = true }
    }

    Keys.onPressed: (event) => {
        // Only the focused button may act on Enter / Space; nothing leaves.
        event.accepted = true
    }
    Keys.onReleased: (event) => { event.accepted = true }
    Keys.onShortcutOverride: (event) => { event.accepted = true }

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 0

        MaterialIcon {
            objectName: "update_required_icon"
            name: "system_update"
            color: ColorManager.accentColor
            width: 72
            height: 72
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Item { width: 1; height: 24 }
        Text {
            objectName: "update_required_message_ar"
            width: parent.width
            text: screen.updateRequired ? screen.updateRequired.messageAr : ""
            color: "#FFFFFF"
            font.pixelSize: 18
            font.weight: Font.Bold
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(font.pixelSize * 1.4)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            LayoutMirroring.enabled: true
        }
        Item { width: 1; height: 10 }
        Text {
            objectName: "update_required_message_en"
            width: parent.width
            text: screen.updateRequired ? screen.updateRequired.messageEn : ""
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 14
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(font.pixelSize * 1.4)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            LayoutMirroring.enabled: false
        }
        Item { width: 1; height: 36 }
        Button {
            id: updateButton
            objectName: "update_required_button"
            width: parent.width
            height: 52
            flat: true
            focus: true
            text: screen.updateRequired ? screen.updateRequired.buttonLabel : ""
            font.pixelSize: 16
            font.weight: Font.Bold
            background: Rectangle { radius: 12; color: ColorManager.accentColor }
            contentItem: Text {
                text: updateButton.text
                font: updateButton.font
                color: "#FFFFFF"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: if (screen.updateRequired) screen.updateRequired.openLink()
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    if (screen.updateRequired) screen.updateRequired.openLink()
                }
                event.accepted = true
            }
        }
    }
}
