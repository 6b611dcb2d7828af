import QtQuick
import QtQuick.Controls
import Velmora

// Whether the branch takes online and app orders now: pauses them for a
// while (after a manager's approval) and resumes them. Drawn only for a user
// who may pause the branch, while the store takes online orders and lets the
// till pause them.
Item {
    id: card
    objectName: "pos.busyToggle"
    readonly property BranchBusyToggleState toggle: pause
    readonly property bool paused: pause.paused
    readonly property color accent: paused ? "#FACC15" : ColorManager.successOr("#047857")
    readonly property color ink: PosThemeController.isDark ? ColorManager.inkColor : "#0F172A"
    readonly property color muted: PosThemeController.isBlack ? "#B8B8B8" : PosThemeController.isDark ? "#B6C2D9" : "#475569"
    visible: pause.shown
    implicitHeight: visible ? Math.max(88, body.implicitHeight + 28) : 0

    BranchBusyToggleState {
        id: pause
        ports: BranchPausePorts
        context: card
        onPauseSheetRequested: card.showSheet()
    }

    // Built at its first showing and kept.
    property var sheet: null
    Component { id: sheetComponent; PauseSheet {} }
    function showSheet() {
        if (!card.sheet) card.sheet = sheetComponent.createObject(Overlay.overlay, { toggle: pause })
        if (card.sheet) card.sheet.open()
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: VoDialogKit.colors.field
        border.width: 1
        border.color: VoDialogKit.colors.border
        clip: true
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        // The start-side accent.
        Rectangle { width: 4; height: parent.height; anchors.left: parent.left; color: card.accent }

        Row {
            id: body
            anchors.left: parent.left; anchors.leftMargin: 18
            anchors.right: parent.right; anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            readonly property real textWidth: width - icon.width - button.width - spacing * 2

            KitIcon {
                id: icon
                width: 28; height: 28
                anchors.verticalCenter: parent.verticalCenter
                name: card.paused ? "pause_circle" : "check_circle"
                color: card.paused ? card.ink : card.accent
            }
            Column {
                width: body.textWidth
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "pos.busy.title"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: pause.title
                    color: card.ink
                    font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                }
                Text {
                    objectName: "pos.busy.line"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: pause.line
                    color: pause.lineIsError ? ColorManager.dangerOr("#B91C1C") : card.muted
                    font.family: "Cairo"; font.pixelSize: 13
                }
                // On the start side, in either direction.
                ManagerLockHint { visible: !card.paused; topPadding: 2; anchors.left: parent.left }
            }
            Rectangle {
                id: button
                objectName: card.paused ? "pos.busy.resume" : "pos.busy.pause"
                enabled: pause.buttonEnabled
                width: Math.min(buttonRow.implicitWidth + 28, body.width * 0.45)
                height: 48; radius: 12
                anchors.verticalCenter: parent.verticalCenter
                color: card.paused ? VoDialogKit.colors.button : "transparent"
                border.width: card.paused ? 0 : 1
                border.color: VoDialogKit.colors.border
                opacity: enabled ? 1 : 0.55
                Accessible.role: Accessible.Button
                Accessible.name: pause.buttonLabel
                Row {
                    id: buttonRow
                    anchors.centerIn: parent
                    spacing: 6
                    readonly property color tint: card.paused ? VoDialogKit.colors.onButton : VoDialogKit.colors.title
                    BusyIndicator {
                        visible: pause.busy
                        running: pause.busy
                        width: 18; height: 18
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    KitIcon {
                        visible: !pause.busy
                        width: 18; height: 18
                        anchors.verticalCenter: parent.verticalCenter
                        name: card.paused ? "play" : "pause"
                        color: buttonRow.tint
                    }
                    Text {
                        width: Math.min(implicitWidth, body.width * 0.45 - 28 - 24)
                        elide: Text.ElideRight
                        text: pause.buttonLabel
                        color: buttonRow.tint
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                    }
                }
                MouseArea { anchors.fill: parent; enabled: pause.buttonEnabled; onClicked: pause.tapButton() }
            }
        }
    }
}
