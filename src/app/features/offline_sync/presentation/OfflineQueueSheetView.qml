import QtQuick
import QtQuick.Controls
import Velmora

// The offline queue sheet over the window: the signed-in store's queued
// sales, oldest first, with "Sync now" and, when some were refused, a retry
// and a discard per sale and "Discard refused". Its height follows its
// content up to 75 % of the window; it closes when dragged down or
// dismissed, and whenever its model closes it (a discard).
VoSheet {
    id: sheet
    objectName: "offline-queue-sheet-popup"
    property QtObject reply
    property QtObject model
    readonly property var c: VoDialogKit.colors
    readonly property real maxHeight: parent ? parent.height * 0.75 : 600
    height: Math.min(maxHeight, content.implicitHeight + 32)

    function toneColor(tone) {
        if (tone === "info") return ColorManager.infoInk
        return VoDialogKit.tone(tone)
    }

    onFinished: (value) => { if (reply) reply.take(value) }
    Connections {
        target: sheet.model
        function onOpenChanged() { if (sheet.model && !sheet.model.open) sheet.closeWith(undefined) }
    }

    Column {
        id: content
        objectName: "offline-queue-sheet"
        x: 20
        y: 12
        width: sheet.width - 40
        spacing: 10
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 4; radius: 2
            color: sheet.c.border
            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onActiveChanged: if (!active && translation.y > 40) sheet.closeWith(undefined)
            }
        }
        Row {
            spacing: 8
            width: parent.width
            KitIcon { name: "cloud_upload"; width: 22; height: 22; color: sheet.c.title; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "offline-queue-title"
                width: parent.width - 30
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                text: sheet.model ? sheet.model.title : ""
                color: sheet.c.title
                font.family: "Cairo"; font.pixelSize: 18; font.bold: true
            }
        }
        Text {
            objectName: "offline-queue-subtitle"
            width: parent.width
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            text: sheet.model ? sheet.model.subtitle : ""
            color: sheet.c.body
            font.family: "Cairo"; font.pixelSize: 13
        }
        Text {
            objectName: "offline-queue-empty"
            visible: list.count === 0
            width: parent.width
            height: 80
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: sheet.model ? sheet.model.emptyText : ""
            color: sheet.c.body
            font.family: "Cairo"; font.pixelSize: 15
        }
        ListView {
            id: list
            objectName: "offline-queue-list"
            visible: count > 0
            width: parent.width
            height: Math.min(contentHeight, Math.max(80, sheet.maxHeight - 200))
            clip: true
            interactive: contentHeight > height
            model: sheet.model ? sheet.model.rows : null
            delegate: Item {
                id: row
                required property string clientOrderId
                required property string slipLine
                required property string details
                required property string statusLabel
                required property string statusTone
                required property bool failed
                objectName: "offline-queue-row-" + clientOrderId
                width: list.width
                height: lines.implicitHeight + 16
                Column {
                    id: lines
                    anchors.left: parent.left
                    y: 8
                    width: parent.width - (row.failed ? 96 : 0)
                    spacing: 2
                    Text {
                        objectName: "offline-queue-row-slip"
                        width: parent.width
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: row.slipLine
                        color: sheet.c.title
                        font.family: "Cairo"; font.pixelSize: 14; font.bold: true
                    }
                    Text {
                        objectName: "offline-queue-row-details"
                        width: parent.width
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: row.details
                        color: sheet.c.body
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    Text {
                        objectName: "offline-queue-row-status"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignLeft
                        text: row.statusLabel
                        color: sheet.toneColor(row.statusTone)
                        font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold
                    }
                }
                Row {
                    visible: row.failed
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Rectangle {
                        objectName: "offline-queue-row-retry"
                        width: 44; height: 44; radius: 22
                        color: "transparent"
                        border.color: sheet.c.border
                        Accessible.role: Accessible.Button
                        Accessible.name: sheet.model ? sheet.model.retryTip : ""
                        ToolTip.visible: retryArea.containsMouse
                        ToolTip.text: sheet.model ? sheet.model.retryTip : ""
                        KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "refresh"; color: sheet.c.title }
                        MouseArea { id: retryArea; anchors.fill: parent; hoverEnabled: true; onClicked: sheet.model.retryOne(row.clientOrderId) }
                    }
                    Rectangle {
                        objectName: "offline-queue-row-discard"
                        width: 44; height: 44; radius: 22
                        color: "transparent"
                        border.color: sheet.c.border
                        Accessible.role: Accessible.Button
                        Accessible.name: sheet.model ? sheet.model.discardTip : ""
                        ToolTip.visible: discardArea.containsMouse
                        ToolTip.text: sheet.model ? sheet.model.discardTip : ""
                        KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "cancel"; color: VoDialogKit.tone("danger") }
                        MouseArea { id: discardArea; anchors.fill: parent; hoverEnabled: true; onClicked: sheet.model.discardOne(row.clientOrderId) }
                    }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: sheet.c.border }
            }
        }
        Row {
            id: actions
            width: parent.width
            spacing: 12
            readonly property bool both: !!sheet.model && sheet.model.hasFailed
            Rectangle {
                objectName: "offline-queue-discard-refused"
                visible: actions.both
                width: (actions.width - 12) / 2
                height: 52
                radius: 12
                color: "transparent"
                border.color: VoDialogKit.tone("danger")
                Accessible.role: Accessible.Button
                Accessible.name: sheet.model ? sheet.model.discardLabel : ""
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    KitIcon { name: "cancel"; width: 18; height: 18; color: VoDialogKit.tone("danger"); anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: sheet.model ? sheet.model.discardLabel : ""
                        color: VoDialogKit.tone("danger")
                        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                MouseArea { anchors.fill: parent; onClicked: sheet.model.discardRefused() }
            }
            Rectangle {
                objectName: "offline-queue-sync"
                enabled: !!sheet.model && sheet.model.canSync
                width: actions.both ? (actions.width - 12) / 2 : actions.width
                height: 52
                radius: 12
                color: enabled ? sheet.c.button : Qt.rgba(sheet.c.button.r, sheet.c.button.g, sheet.c.button.b, 0.35)
                Accessible.role: Accessible.Button
                Accessible.name: sheet.model ? sheet.model.syncLabel : ""
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    BusyIndicator {
                        visible: !!sheet.model && sheet.model.syncing
                        running: visible
                        width: 18; height: 18
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    KitIcon {
                        visible: !sheet.model || !sheet.model.syncing
                        name: "refresh"; width: 18; height: 18; color: sheet.c.onButton
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: sheet.model ? sheet.model.syncLabel : ""
                        color: sheet.c.onButton
                        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                MouseArea { anchors.fill: parent; enabled: parent.enabled; onClicked: sheet.model.syncNow() }
            }
        }
    }
}
