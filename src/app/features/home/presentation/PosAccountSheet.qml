import QtQuick
import QtQuick.Controls
import Velmora

// The account sheet of a shared till: who is signed in and the hand-over
// actions. Each action closes the sheet first; `context` is the item the
// actions act for (the footer, or the main screen when the footer sits in
// an overlay).
VoSheet {
    id: sheet
    objectName: "pos-account-sheet"
    property QtObject account
    property Item context
    width: Math.min(560, maxSheetWidth)
    readonly property color textColor: VoDialogKit.colors.title
    readonly property color mutedColor: VoDialogKit.colors.body

    function act(what) {
        const ctx = sheet.context
        sheet.closeWith(what)
        if (what === "lock") { if (DeviceLock) DeviceLock.lockNowFromView(ctx) }
        else if (what === "switch") { if (AccountSwitch) AccountSwitch.start(ctx) }
        else if (what === "logout") LogoutFlow.confirmAndLogout(ctx)
    }

    Flickable {
        id: scroller
        // The overlay does not inherit the screen's direction.
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        width: sheet.width
        height: Math.min(body.implicitHeight, (sheet.parent ? sheet.parent.height : 800) * 0.9)
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            width: scroller.width
            topPadding: 10
            bottomPadding: 20
            spacing: 0

            // The drag handle.
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40; height: 4; radius: 2
                color: VoDialogKit.colors.border
            }
            Item { width: 1; height: 14 }

            Row {
                x: 20
                width: parent.width - 40
                spacing: 12
                VelAvatar {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40; height: 40; size: 40
                    photoUrl: sheet.account ? sheet.account.avatarUrl : ""
                    isDefault: sheet.account ? sheet.account.avatarIsDefault : undefined
                    initials: sheet.account ? sheet.account.initials : ""
                    background: sheet.account ? sheet.account.avatarColor : ""
                    foreground: sheet.account ? sheet.account.avatarTextColor : ""
                    name: sheet.account ? sheet.account.name : ""
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 52
                    spacing: 2
                    Text {
                        objectName: "pos-account-title"
                        width: parent.width
                        text: sheet.account ? sheet.account.titleShown : "—"
                        color: sheet.textColor
                        font.pixelSize: 16; font.weight: Font.ExtraBold
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "pos-account-shift"
                        width: parent.width
                        text: sheet.account ? sheet.account.shiftLine : ""
                        color: sheet.mutedColor
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }
            }
            Item { width: 1; height: 16 }
            Rectangle { x: 20; width: parent.width - 40; height: 1; color: VoDialogKit.colors.border }
            Item { width: 1; height: 16 }

            Rectangle {
                objectName: "pos-account-lock"
                x: 20
                width: parent.width - 40
                height: 56
                radius: 14
                color: ColorManager.buttonColor
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("account.lock")
                Row {
                    anchors.centerIn: parent
                    spacing: 10
                    PosNavGlyph { name: "lock"; color: ColorManager.onButtonColor; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("account.lock")
                        color: ColorManager.onButtonColor
                        font.pixelSize: 16; font.weight: Font.ExtraBold
                    }
                }
                TapHandler { onTapped: sheet.act("lock") }
            }
            Item { width: 1; height: 8 }

            Item {
                objectName: "pos-account-switch"
                x: 20
                width: parent.width - 40
                height: Math.max(56, switchText.implicitHeight + 16)
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("account.switch")
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    spacing: 14
                    PosNavGlyph { name: "swap"; color: sheet.textColor; anchors.verticalCenter: parent.verticalCenter }
                    Column {
                        id: switchText
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 38
                        spacing: 2
                        Text { width: parent.width; text: Tr.t("account.switch"); color: sheet.textColor; font.pixelSize: 15; font.weight: Font.Bold }
                        Text {
                            width: parent.width
                            text: Tr.t("account.switchHint")
                            color: sheet.mutedColor
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                        }
                    }
                }
                TapHandler { onTapped: sheet.act("switch") }
            }

            Column {
                width: parent.width
                visible: sheet.account ? sheet.account.canSignOut : false
                Rectangle { x: 20; width: parent.width - 40; height: 1; color: VoDialogKit.colors.border }
                Item {
                    objectName: "pos-account-logout"
                    x: 20
                    width: parent.width - 40
                    height: 56
                    Accessible.role: Accessible.Button
                    Accessible.name: Tr.t("account.signOut")
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        spacing: 14
                        PosNavGlyph { name: "logout"; color: "#B91C1C"; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Tr.t("account.signOut")
                            color: "#B91C1C"
                            font.pixelSize: 15; font.weight: Font.Bold
                        }
                    }
                    TapHandler { onTapped: sheet.act("logout") }
                }
            }
        }
    }
}
