import QtQuick
import QtQuick.Controls
import Velmora

// How long to pause new online and app orders: the lengths that end before
// closing, the pause until closing when the branch's hours give one, the
// manager hint, Back and the confirm button (twice as wide). `toggle` is the
// card's state, which holds the choices.
VoSheet {
    id: sheet
    objectName: "pos.busy.sheet"
    property BranchBusyToggleState toggle
    readonly property var c: VoDialogKit.colors
    dismissible: true

    Connections {
        target: sheet.toggle
        function onPauseSheetClosed() { sheet.close() }
    }

    Column {
        objectName: "pos.busy.sheetBody"
        width: sheet.width
        padding: 20
        spacing: 14
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        readonly property real inner: width - leftPadding - rightPadding

        Rectangle { width: 44; height: 5; radius: 3; color: sheet.c.border; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            objectName: "pos.busy.sheetTitle"
            width: parent.inner
            wrapMode: Text.Wrap
            text: Tr.t("branchPause.sheet.title")
            color: sheet.c.title
            font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
        }
        Text {
            width: parent.inner
            wrapMode: Text.Wrap
            text: Tr.t("branchPause.sheet.line")
            color: sheet.c.body
            font.family: "Cairo"; font.pixelSize: 15
        }
        Flow {
            width: parent.inner
            spacing: 8
            Repeater {
                model: sheet.toggle ? sheet.toggle.presets : null
                delegate: VoChoiceChip {
                    required property string key
                    required label
                    required selected
                    objectName: "pos.busy.duration." + key
                    icon: "schedule"
                    onTapped: sheet.toggle.choose(key)
                }
            }
        }
        ManagerLockHint { anchors.left: parent.left; anchors.leftMargin: parent.leftPadding }
        Row {
            id: buttons
            width: parent.inner
            spacing: 12
            Rectangle {
                objectName: "pos.busy.back"
                width: (buttons.width - 12) / 3
                height: 56; radius: 12
                color: "transparent"
                border.width: 1; border.color: sheet.c.border
                Accessible.role: Accessible.Button
                Accessible.name: backText.text
                Text {
                    id: backText
                    anchors.centerIn: parent
                    width: parent.width - 12
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: Tr.t("branchPause.back")
                    color: sheet.c.title
                    font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.DemiBold
                }
                MouseArea { anchors.fill: parent; onClicked: sheet.toggle.backFromSheet() }
            }
            Rectangle {
                objectName: "pos.busy.confirm"
                readonly property bool can: sheet.toggle ? sheet.toggle.canConfirm : false
                enabled: can
                width: (buttons.width - 12) * 2 / 3
                height: 56; radius: 12
                color: can ? sheet.c.button : Qt.rgba(sheet.c.button.r, sheet.c.button.g, sheet.c.button.b, 0.35)
                Accessible.role: Accessible.Button
                Accessible.name: confirmText.text
                Text {
                    id: confirmText
                    anchors.centerIn: parent
                    width: parent.width - 16
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: sheet.toggle ? sheet.toggle.confirmLabel : ""
                    color: sheet.c.onButton
                    font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
                }
                MouseArea { anchors.fill: parent; enabled: parent.can; onClicked: sheet.toggle.confirmSheet() }
            }
        }
    }
}
