import QtQuick
import QtQuick.Controls
import Velmora

// The foot of the navigation: who is signed in and whether a shift is
// open; a tap opens the account sheet. Compact (the rail): the store's logo
// with the user's avatar as fallback. Full (the panel): avatar, title line
// and shift line.
Item {
    id: footer
    objectName: "pos-nav-account"
    property bool compact: false
    // The main screen's item when the footer sits in an overlay or drawer
    // that the navigate signal closes.
    property Item navigationContext: null
    // Before the sheet opens (closes an overlay or drawer).
    signal navigate()

    implicitWidth: compact ? 48 : 240
    implicitHeight: compact ? 48 : 52

    PosAccountModel {
        id: account
        prefs: Prefs
        shift: ShiftGuard
    }
    onVisibleChanged: if (visible) account.refresh()

    Accessible.role: Accessible.Button
    Accessible.name: account.titleShown
    Accessible.description: account.shiftLine
    ToolTip.visible: compact && hover.hovered
    ToolTip.text: account.tooltip
    HoverHandler { id: hover }

    Component {
        id: avatarComponent
        VelAvatar {
            width: 32; height: 32; size: 32
            photoUrl: account.avatarUrl
            isDefault: account.avatarIsDefault
            initials: account.initials
            background: account.avatarColor
            foreground: account.avatarTextColor
            name: account.name
        }
    }

    Loader {
        active: footer.compact
        anchors.centerIn: parent
        sourceComponent: StoreLogoAvatar {
            id: logo
            width: 32; height: 32
            logoUrl: account.storeLogo
            cache: StoreLogoDiskCache
            label: account.storeName
            ringColor: Qt.rgba(PosNavColors.muted.r, PosNavColors.muted.g, PosNavColors.muted.b, 0.3)
            fallback: fallbackAvatar
            VelAvatar {
                id: fallbackAvatar
                anchors.fill: parent
                size: 32
                photoUrl: account.avatarUrl
                isDefault: account.avatarIsDefault
                initials: account.initials
                background: account.avatarColor
                foreground: account.avatarTextColor
                name: account.name
            }
        }
    }

    Row {
        visible: !footer.compact
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 10
        Loader { active: !footer.compact; sourceComponent: avatarComponent; anchors.verticalCenter: parent.verticalCenter }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 42
            Text {
                objectName: "pos-nav-account-title"
                width: parent.width
                text: account.titleShown
                color: PosNavColors.text
                font.pixelSize: 13; font.weight: Font.ExtraBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "pos-nav-account-shift"
                width: parent.width
                text: account.shiftLine
                color: PosNavColors.muted
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    Component {
        id: sheetComponent
        PosAccountSheet {
            onFinished: destroy()
        }
    }

    function openSheet() {
        const ctx = footer.navigationContext ? footer.navigationContext : footer
        footer.navigate()
        if (!footer.Window.window) return
        account.refresh()
        const sheet = sheetComponent.createObject(Overlay.overlay, {account: account, context: ctx})
        if (sheet) sheet.open()
    }

    TapHandler { onTapped: footer.openSheet() }
}
