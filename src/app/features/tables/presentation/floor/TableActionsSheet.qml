import QtQuick
import QtQuick.Controls
import Velmora

// The table actions sheet of a long press or the more button of a card:
// the table's name, seats and status over the actions that fit it. Built
// from the table as the floor listed it when it opened.
VoSheet {
    id: sheet
    property var floorModel
    property string tableId
    property bool manage: false
    readonly property QtObject actionsTill: TableActionsTill
    signal editRequested(string tableId)

    OnlineGate { id: gate }
    TableActionsModel {
        id: vm
        floor: sheet.floorModel
        ports: sheet.actionsTill
        tableId: sheet.tableId
        online: gate.online
        manage: sheet.manage
        onCloseRequested: sheet.close()
        onPickerRequested: picker.open()
        onEditRequested: (id) => sheet.editRequested(id)
        onSplitRequested: (orderId, label) => sheet.openSplit(orderId, label)
        onNotice: (text, error) => AppNotices.show(sheet.parent, text, { kind: error ? "error" : "success" })
    }
    readonly property alias model: vm
    onClosed: vm.dismissed()
    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { vm.relabel() }
    }

    // The split sheet over the window; when it goes the floor reloads.
    property var splitSheet: null
    function openSplit(orderId, label) {
        if (splitSheet) splitSheet.destroy()
        splitSheet = splitComponent.createObject(sheet.parent, {orderId: orderId, tableLabel: label})
        splitSheet.open()
    }
    Component {
        id: splitComponent
        SplitChecksSheet { onDone: (settled) => vm.splitDone(settled) }
    }

    readonly property color statusColor: vm.status === "available" ? AppTokens.success
                                       : vm.status === "reserved" ? (ColorManager.isDark ? "#93C5FD" : "#1D4ED8")
                                       : AppTokens.ink
    function toneColor(tone) {
        if (tone === "success") return AppTokens.success
        if (tone === "danger") return "#FF6666"
        if (tone === "reserved") return ColorManager.isDark ? "#93C5FD" : "#1D4ED8"
        if (tone === "muted") return AppTokens.inkMuted
        return AppTokens.ink
    }

    Column {
        objectName: "table-actions-sheet"
        width: sheet.maxSheetWidth
        topPadding: 12; bottomPadding: 20
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        Rectangle { width: 44; height: 5; radius: 3; color: AppTokens.border; anchors.horizontalCenter: parent.horizontalCenter }
        Item { width: 1; height: 12 }
        Row {
            x: 20
            width: parent.width - 40
            height: 56
            spacing: 14
            Rectangle {
                width: 48; height: 48; radius: 24
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(sheet.statusColor.r, sheet.statusColor.g, sheet.statusColor.b, 0.15)
                KitIcon { anchors.centerIn: parent; width: 24; height: 24; name: "table_restaurant"; color: sheet.statusColor }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 62
                Text {
                    objectName: "table-actions-title"
                    width: parent.width
                    text: vm.title
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
                }
                Row {
                    spacing: 6
                    KitIcon { width: 16; height: 16; name: "people"; color: AppTokens.inkMuted; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "table-actions-subtitle"
                        text: vm.subtitle
                        color: AppTokens.inkMuted
                        font.family: "Cairo"; font.pixelSize: 14
                    }
                }
            }
        }
        Item { width: 1; height: 8 }
        Repeater {
            model: vm.rows
            delegate: Column {
                id: row
                required property string key
                required property string label
                required property string detail
                required property string tone
                required property bool enabled
                required property bool busy
                required property string error
                required property bool needsNetwork
                required property bool gapAbove
                required property bool dividerAbove
                width: sheet.maxSheetWidth
                Item { visible: row.gapAbove; width: 1; height: 8 }
                Rectangle { visible: row.dividerAbove; x: 20; width: parent.width - 40; height: 1; color: AppTokens.border }
                Rectangle {
                    objectName: row.key
                    width: parent.width
                    height: row.detail !== "" ? 64 : 52
                    color: tileArea.pressed && row.enabled ? AppTokens.border : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: row.label
                    Row {
                        x: 20
                        width: parent.width - 40
                        height: parent.height
                        spacing: 14
                        Item {
                            width: 24; height: 24
                            anchors.verticalCenter: parent.verticalCenter
                            AppLoadingIndicator { visible: row.busy; anchors.fill: parent }
                            Rectangle {
                                visible: !row.busy
                                anchors.centerIn: parent
                                width: 12; height: 12; radius: 6
                                color: row.enabled ? sheet.toneColor(row.tone) : AppTokens.inkMuted
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 24 - 14 - 24
                            Text {
                                width: parent.width
                                text: row.label
                                horizontalAlignment: Text.AlignLeft
                                color: row.enabled ? AppTokens.ink : AppTokens.inkMuted
                                font.family: "Cairo"; font.pixelSize: 16
                            }
                            Text {
                                visible: row.detail !== ""
                                text: row.detail
                                color: AppTokens.inkMuted
                                font.family: "Cairo"; font.pixelSize: 13
                            }
                        }
                        Text {
                            visible: row.enabled
                            anchors.verticalCenter: parent.verticalCenter
                            text: "›"
                            rotation: Tr.isRtl ? 180 : 0
                            color: AppTokens.inkMuted
                            font.pixelSize: 22
                        }
                    }
                    MouseArea { id: tileArea; anchors.fill: parent; enabled: row.enabled; onClicked: vm.activate(row.key) }
                }
                NeedsNetworkNote { visible: row.needsNetwork; anchors.left: parent.left; anchors.leftMargin: 58 }
                Row {
                    visible: row.error !== ""
                    anchors.left: parent.left
                    anchors.leftMargin: 58
                    width: parent.width - 78
                    spacing: 6
                    KitIcon { width: 16; height: 16; name: "error"; color: AppTokens.danger }
                    Text {
                        objectName: row.key + ".error"
                        width: parent.width - 22
                        text: row.error
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: AppTokens.danger
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                }
            }
        }
    }

    // The move and merge pickers: the targets as outlined buttons.
    VoDialogPopup {
        id: picker
        parent: sheet.parent
        onClosed: if (vm.picking !== "") vm.choose("")
        VoDialog {
            width: Math.min(560, picker.parent ? picker.parent.width - 48 : 560)
            maxWidth: 560
            icon: vm.picking === "move" ? "swap_horiz" : "table_restaurant"
            tone: "neutral"
            title: vm.picking === "move" ? Tr.t("tableActions.movePicker") : Tr.t("tableActions.mergePicker")
            secondaryLabel: Tr.t("voDialog.back")
            bodyMaxHeight: (picker.parent ? picker.parent.height : 800) / 2
            onSecondaryClicked: picker.close()
            onCloseClicked: picker.close()
            LayoutMirroring.enabled: Tr.isRtl
            LayoutMirroring.childrenInherit: true
            Flow {
                width: parent ? parent.width : 400
                spacing: 8
                Repeater {
                    model: vm.targets
                    delegate: Rectangle {
                        required property string tableId
                        required property string name
                        objectName: (vm.picking === "move" ? "move-to-" : "merge-to-") + tableId
                        width: 120; height: 56; radius: 10
                        color: "transparent"
                        border.color: AppTokens.border
                        Text {
                            anchors.fill: parent; anchors.margins: 6
                            text: parent.name
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 15
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: { const id = parent.tableId; vm.choose(id); picker.close() }
                        }
                    }
                }
            }
        }
    }
}
