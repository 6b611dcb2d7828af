import QtQuick
import Velmora

// Above the products while training mode is on: the message and a turn-off
// button; takes no space while off. Follows the till's TrainingMode unless
// `on` is set; the button turns the mode off.
Rectangle {
    id: strip
    property bool on: TrainingMode ? TrainingMode.enabled : false
    signal turnOff()
    objectName: "trainingModeStrip"
    visible: on
    height: on ? Math.max(48, row.implicitHeight + 16) : 0
    radius: 12
    color: Qt.rgba(ColorManager.accentColor.r, ColorManager.accentColor.g, ColorManager.accentColor.b, 0.08)
    border.color: ColorManager.accentColor
    border.width: 1.5
    Accessible.role: Accessible.AlertMessage
    Accessible.name: msg.text
    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 8
        anchors.leftMargin: 12
        spacing: 10
        KitIcon { width: 22; height: 22; name: "play"; color: ColorManager.accentColor; anchors.verticalCenter: parent.verticalCenter }
        Text {
            id: msg
            width: row.width - 32 - offBtn.width - 20
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("training.stripMessage")
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
        }
        AppButton {
            id: offBtn
            objectName: "trainingModeStrip.off"
            size: "sm"
            variant: "outline"
            label: Tr.t("training.stripOff")
            anchors.verticalCenter: parent.verticalCenter
            onClicked: {
                // The mode takes the value at once; the checklist redraws after it.
                if (TrainingMode) TrainingMode.setEnabled(false)
                if (SetupChecklist) SetupChecklist.raise()
                strip.turnOff()
            }
        }
    }
}
