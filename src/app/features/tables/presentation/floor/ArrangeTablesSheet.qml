import QtQuick
import QtQuick.Controls
import Velmora

// Arrange tables: every zone with its tables; a new area, a new table, an
// edit (names, seats and zone, which moves a table to another area) and the
// delete of a table that has no open order. It follows the floor, so what
// is saved shows at once.
VoSheet {
    id: sheet
    wide: true
    property var model
    signal editRequested(string tableId)
    property bool zoneFieldOpen: false
    readonly property bool zoneFieldShown: zoneFieldOpen || !model.hasZones

    Connections {
        target: sheet.model
        function onZoneSaved() { sheet.zoneFieldOpen = false; zoneField.text = "" }
    }

    Rectangle {
        objectName: "tables-manage-sheet"
        width: sheet.maxSheetWidth
        height: (sheet.parent ? sheet.parent.height : 700) * 0.8
        radius: 16
        color: AppTokens.surface
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Column {
            id: head
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 12
            Item {
                width: parent.width
                height: 48
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    text: Tr.t("floor.arrange")
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    PosSecondaryButton {
                        objectName: "tables-manage-new-zone"
                        label: Tr.t("floor.newArea")
                        hasAction: !sheet.model.manageBusy
                        onClicked: sheet.zoneFieldOpen = !sheet.zoneFieldOpen
                    }
                    PosPrimaryButton {
                        objectName: "tables-create"
                        label: Tr.t("floor.newTable")
                        hasAction: !sheet.model.manageBusy && sheet.model.hasZones
                        onClicked: sheet.editRequested("")
                    }
                }
            }
            Row {
                visible: sheet.zoneFieldShown
                width: parent.width
                spacing: 8
                AppTextField {
                    id: zoneField
                    objectName: "tables-manage-zone-name"
                    width: parent.width - addZone.width - 8
                    label: Tr.t("floor.areaName")
                    onSubmitted: sheet.model.saveZone(text)
                }
                PosPrimaryButton {
                    id: addZone
                    objectName: "tables-manage-zone-add"
                    anchors.bottom: parent.bottom
                    width: Math.max(96, implicitWidth)
                    label: Tr.t("floor.add")
                    hasAction: !sheet.model.manageBusy
                    onClicked: sheet.model.saveZone(zoneField.text)
                }
            }
            Text {
                objectName: "tables-manage-error"
                visible: sheet.model.manageError !== ""
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.model.manageError
                color: AppTokens.danger
                font.family: "Cairo"; font.pixelSize: 14
            }
            ProgressBar {
                visible: sheet.model.manageBusy
                width: parent.width
                height: 2
                indeterminate: true
            }
        }

        ListView {
            objectName: "tables-manage-list"
            anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; margins: 20 }
            clip: true
            spacing: 4
            model: sheet.model.manageRows
            delegate: Item {
                id: row
                required property string rowKey
                required property string kind
                required property string label
                required property string seats
                required property string tableId
                required property bool busy
                objectName: kind === "table" ? "tables-manage-" + tableId : rowKey
                width: ListView.view.width
                height: kind === "zone" ? 40 : 48
                Text {
                    visible: row.kind !== "table"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    text: row.label
                    color: row.kind === "zone" ? AppTokens.ink : AppTokens.inkMuted
                    font.family: "Cairo"; font.pixelSize: row.kind === "zone" ? 16 : 14
                    font.weight: row.kind === "zone" ? Font.Bold : Font.Normal
                }
                Rectangle {
                    visible: row.kind === "table"
                    anchors.fill: parent
                    radius: 10
                    color: AppTokens.canvas
                    Text {
                        anchors { left: parent.left; leftMargin: 12; right: actions.left; verticalCenter: parent.verticalCenter }
                        text: row.seats === "" ? row.label : row.label + " · " + row.seats
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 15
                    }
                    Row {
                        id: actions
                        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        spacing: 4
                        Rectangle {
                            objectName: "tables-manage-edit-" + row.tableId
                            width: 40; height: 40; radius: 20
                            color: "transparent"
                            opacity: sheet.model.manageBusy ? 0.4 : 1
                            Accessible.name: Tr.t("floor.editMove")
                            Text { anchors.centerIn: parent; text: "✎"; color: AppTokens.ink; font.pixelSize: 18 }
                            MouseArea { anchors.fill: parent; enabled: !sheet.model.manageBusy; onClicked: sheet.editRequested(row.tableId) }
                        }
                        Rectangle {
                            objectName: "tables-manage-delete-" + row.tableId
                            readonly property bool allowed: !row.busy && !sheet.model.manageBusy
                            width: 40; height: 40; radius: 20
                            color: "transparent"
                            opacity: row.busy ? 0.4 : 1
                            Accessible.name: row.busy ? Tr.t("floor.hasOpenOrder") : Tr.t("floor.delete")
                            ToolTip.visible: deleteArea.containsMouse
                            ToolTip.text: Accessible.name
                            Text { anchors.centerIn: parent; text: "🗑"; color: row.busy ? AppTokens.inkMuted : AppTokens.danger; font.pixelSize: 16 }
                            MouseArea {
                                id: deleteArea
                                anchors.fill: parent
                                hoverEnabled: true
                                enabled: parent.allowed
                                onClicked: sheet.confirmDelete(row.tableId, row.label)
                            }
                        }
                    }
                }
            }
        }
    }

    property string pendingDelete: ""
    function confirmDelete(tableId, name) {
        pendingDelete = tableId
        confirm.title = Tr.t("floor.deleteTitle").replace("{}", name)
        confirm.open()
    }
    VoConfirmDialog {
        id: confirm
        parent: sheet.parent
        objectName: "tables-manage-delete-confirm"
        message: Tr.t("floor.cannotUndo")
        confirmLabel: Tr.t("floor.deleteConfirm")
        cancelLabel: Tr.t("floor.back")
        confirmKey: "tables-manage-delete-yes"
        icon: "delete"
        tone: "danger"
        onAnswered: (yes) => { if (yes && sheet.opened) sheet.model.deleteTable(sheet.pendingDelete) }
    }
}
