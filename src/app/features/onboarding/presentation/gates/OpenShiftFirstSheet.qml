import QtQuick
import QtQuick.Controls
import Velmora

// The first-run gate's sheet: the opening cash, then the shift opened.
// Not closed by a tap outside; finishes with true when a shift was opened,
// false on "Later".
VoDialogPopup {
    id: sheet
    objectName: "firstRun.shift"
    parent: Overlay.overlay
    dismissible: false
    property alias vm: vm

    OpenShiftFirstModel {
        id: vm
        shift: ShiftGuard
        onOpened: sheet.closeWith(true)
    }
    onOpened: keys.forceActiveFocus()
    onClosed: vm.detach()

    VoDialog {
        id: card
        width: Math.min(440, (sheet.parent ? sheet.parent.width : 440) - 48)
        maxWidth: 440
        icon: "store"
        tone: "neutral"
        closeButton: false
        title: Tr.t("firstRun.shiftTitle")
        message: Tr.t("firstRun.shiftMessage")
        primaryLabel: Tr.t("firstRun.shiftOpen")
        primaryKey: "firstRun.shift.open"
        busy: vm.busy
        secondaryLabel: Tr.t("firstRun.shiftLater")
        onPrimaryClicked: vm.open()
        onSecondaryClicked: if (!vm.busy) sheet.closeWith(false)
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        FocusScope {
            id: keys
            width: parent ? parent.width : 380
            height: bodyColumn.implicitHeight
            focus: true
            Keys.onPressed: (event) => { event.accepted = vm.handleKey(event.text, event.key) }
            Column {
                id: bodyColumn
                width: parent.width
                spacing: 10
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("firstRun.shiftCashCaption")
                    color: AppTokens.inkMuted
                    font.family: Typography.bodyMd.font.family
                    font.pixelSize: 14
                }
                Rectangle {
                    width: parent.width
                    height: 64
                    radius: 10
                    color: AppTokens.canvas
                    border.color: AppTokens.border
                    Text {
                        objectName: "firstRun.shift.amount"
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        horizontalAlignment: I18n.isRtl ? Text.AlignLeft : Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        LayoutMirroring.enabled: false
                        text: vm.shownAmount
                        color: AppTokens.ink
                        font.family: "Inter"
                        font.pixelSize: 30
                        font.weight: Font.Bold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: Tr.t("firstRun.shiftAmount")
                        Accessible.description: vm.shownAmount
                    }
                }
                Grid {
                    id: pad
                    columns: 3
                    spacing: 8
                    width: parent.width
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    readonly property real keyWidth: Math.floor((width - 2 * spacing) / 3) - 1
                    Repeater {
                        model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "<"]
                        Rectangle {
                            required property string modelData
                            objectName: "firstRun.shift.key." + modelData
                            width: pad.keyWidth
                            height: 64
                            radius: 10
                            color: keyArea.pressed ? Qt.darker(AppTokens.surface, 1.06) : AppTokens.surface
                            border.color: AppTokens.border
                            opacity: vm.busy ? 0.5 : 1
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData === "<" ? Tr.t("firstRun.shiftDeleteDigit") : modelData
                            Text {
                                anchors.centerIn: parent
                                visible: modelData !== "<"
                                text: modelData
                                color: AppTokens.ink
                                font.family: "Inter"
                                font.pixelSize: 24
                                font.weight: Font.DemiBold
                            }
                            KitIcon {
                                anchors.centerIn: parent
                                visible: modelData === "<"
                                width: 26; height: 26
                                name: "backspace"
                                color: AppTokens.ink
                            }
                            MouseArea { id: keyArea; anchors.fill: parent; enabled: !vm.busy; onClicked: vm.press(modelData) }
                        }
                    }
                }
                Text {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "firstRun.shift.error"
                    width: parent.width
                    visible: vm.error !== ""
                    wrapMode: Text.WordWrap
                    text: vm.error
                    color: AppTokens.danger
                    font.family: Typography.bodyMd.font.family
                    font.pixelSize: 14
                }
            }
        }
    }
}
