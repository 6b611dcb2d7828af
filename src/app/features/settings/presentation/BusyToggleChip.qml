import QtQuick
import QtQuick.Controls
import Velmora

// The branch busy chip of the header row, with the not-listed line in
// front and the offline chip in its place while the API is unreachable.
Row {
    id: root
    property alias listed: chipState.listed
    property alias onlineOrdering: chipState.onlineOrdering
    property alias posPauseAllowed: chipState.posPauseAllowed
    property alias online: chipState.online
    readonly property BusyToggleChipState busyState: chipState
    spacing: 8

    BusyToggleChipState {
        id: chipState
        context: root
        http: HttpHelper
        prefs: Prefs
        net: NetStatus
        capabilities: StoreCapabilities
        peers: BusyChipPeers
        onApplied: sheet.close()
    }

    Row {
        objectName: "pos.notListedLine"
        visible: !chipState.listed
        spacing: 6
        anchors.verticalCenter: parent.verticalCenter
        readonly property color grey: PosThemeController.isBlack ? "#B8B8B8" : PosThemeController.isDark ? "#B6C2D9" : "#475569"
        Accessible.name: t1.text
        KitIcon { width: 16; height: 16; name: "eye_off"; color: parent.grey; anchors.verticalCenter: parent.verticalCenter }
        Text { id: t1; text: Tr.t("busy.notListed"); color: parent.grey; font.pixelSize: 13; font.weight: Font.Medium }
    }
    Rectangle {
        objectName: "pos.offlineChip"
        visible: !chipState.online
        height: 34; width: offRow.implicitWidth + 24; radius: 20
        color: Qt.rgba(0xB4 / 255, 0x53 / 255, 0x09 / 255, 0.10)
        border.color: Qt.rgba(0xB4 / 255, 0x53 / 255, 0x09 / 255, 0.45)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: offText.text
        Row {
            id: offRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon { width: 16; height: 16; name: "cloud_off"; color: "#B45309"; anchors.verticalCenter: parent.verticalCenter }
            Text { id: offText; text: Tr.t("busy.offline"); color: "#B45309"; font.pixelSize: 14; font.weight: Font.DemiBold }
        }
    }
    Rectangle {
        id: chip
        objectName: "pos.busyChip"
        visible: chipState.showChip
        readonly property color tint: chipState.busyActive ? ColorManager.accentColor : "#10B981"
        height: 34; width: chipRow.implicitWidth + 24; radius: 20
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.10)
        border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.45)
        Accessible.role: Accessible.Button
        Accessible.name: chipState.label
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon { width: 16; height: 16; name: chipState.busyActive ? "flame" : "check_circle"; color: chip.tint; anchors.verticalCenter: parent.verticalCenter }
            Text { text: chipState.label; color: chip.tint; font.pixelSize: 14; font.weight: Font.DemiBold }
        }
        MouseArea { anchors.fill: parent; enabled: !chipState.applying; onClicked: sheet.open() }
    }

    VoSheet {
        id: sheet
        parent: Overlay.overlay
        // The pause card's notices (its Undo) show in the sheet, below the
        // card, in room kept for them: nothing moves when one comes.
        contentItem: AppNoticeHost {
            id: sheetNotices
            global: false
            onTop: sheet.visible
            topOffset: sheetColumn.y + noticeRoom.y
            implicitHeight: sheetColumn.implicitHeight
            implicitWidth: sheetColumn.implicitWidth
            reduceMotion: NavFeedback ? NavFeedback.reduceMotion() : false
            Column {
                id: sheetColumn
                width: sheet.width
                padding: 16
                spacing: 8
                Rectangle { width: 44; height: 5; radius: 3; color: VoDialogKit.colors.border; anchors.horizontalCenter: parent.horizontalCenter }
                BranchBusyToggle { id: pauseCard; width: parent.width - 32 }
                Item { id: noticeRoom; width: 1; height: pauseCard.visible ? 72 : 0 }
                Text {
                    visible: chipState.showHeading
                    text: Tr.t("busy.heading")
                    color: PosNavColors.text
                    font.pixelSize: 18; font.weight: Font.Bold
                }
                Rectangle {
                    objectName: "busy.off"
                    visible: chipState.busyActive && !chipState.paused
                    width: parent.width - 32; height: 60; radius: 12
                    color: "transparent"
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        KitIcon { width: 24; height: 24; name: "play"; color: "#10B981"; anchors.verticalCenter: parent.verticalCenter }
                        Column {
                            Text { text: Tr.t("busy.backToNormal"); color: VoDialogKit.colors.title; font.pixelSize: 16; font.weight: Font.Bold }
                            Text { text: chipState.label; color: VoDialogKit.colors.body; font.pixelSize: 13 }
                        }
                    }
                    MouseArea { anchors.fill: parent; onClicked: chipState.applyRow("off") }
                }
                Repeater {
                    model: chipState.presetRows
                    delegate: Rectangle {
                        id: preset
                        required property string key
                        required property string title
                        objectName: "busy.preset." + key
                        width: sheet.width - 32; height: 52; radius: 12
                        color: "transparent"
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 12
                            KitIcon { width: 22; height: 22; name: "flame"; color: ColorManager.accentColor; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: preset.title; color: VoDialogKit.colors.title; font.pixelSize: 16 }
                        }
                        MouseArea { anchors.fill: parent; onClicked: chipState.applyRow(preset.key) }
                    }
                }
                Item { width: 1; height: 8 }
            }
        }
    }
}
