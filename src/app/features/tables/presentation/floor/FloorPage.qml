import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velmora

// The floor: the branch's tables as cards, narrowed by zone and status. As
// the main screen's tables pane a tap opens the table for ordering; in the
// cart's table picker (`picker`) the cards are compact, a tap hands the
// table to the picker, and there is no More menu and no management. The
// page owns its floor holder (in its model), which starts from the floor
// remembered for the branch.
Rectangle {
    id: page
    objectName: picker ? "floor-picker-page" : "floor-page"
    property bool picker: false
    readonly property QtObject floorTill: FloorTill
    color: AppTokens.canvas

    FloorPageModel {
        id: vm
        till: page.floorTill
        picker: page.picker
    }
    readonly property alias model: vm
    readonly property int columns: vm.columnsFor(width)
    readonly property real tileHeight: picker ? 128 : 160

    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { vm.relabel() }
    }

    // Nothing known for the branch yet.
    Item {
        objectName: "floor-skeleton"
        visible: vm.view === "skeleton"
        anchors.fill: parent
        Accessible.name: Tr.t("floor.loading")
        Grid {
            x: 16; y: 12
            columns: page.columns
            spacing: 12
            Repeater {
                model: page.columns * Math.max(1, Math.min(6, Math.ceil((page.height - 36) / (page.tileHeight + 12))))
                delegate: Rectangle {
                    width: (page.width - 32 - 12 * (page.columns - 1)) / page.columns
                    height: page.tileHeight
                    radius: 14
                    color: AppTokens.surface
                    border.color: AppTokens.border
                    AppSkeleton { x: 16; y: 16; width: parent.width * 0.5; height: 18 }
                    AppSkeleton { x: 16; y: 46; width: parent.width * 0.35; height: 12 }
                    AppSkeleton { x: 16; y: parent.height - 34; width: parent.width * 0.6; height: 16 }
                }
            }
        }
    }

    // The first load failed.
    Column {
        objectName: "floor-error"
        visible: vm.view === "error"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 12
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("floor.notLoaded")
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
        }
        Text {
            objectName: "floor-error-message"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: vm.errorMessage
            color: AppTokens.inkMuted
            font.family: "Cairo"; font.pixelSize: 14
        }
        PosPrimaryButton {
            objectName: "floor-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            label: Tr.t("Retry")
            onClicked: vm.refresh()
        }
    }

    Item {
        id: floorView
        visible: vm.view === "floor"
        anchors.fill: parent

        Rectangle {
            id: topBar
            width: parent.width
            height: 56
            color: AppTokens.surface
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppTokens.border }
            LayoutMirroring.enabled: Tr.isRtl
            LayoutMirroring.childrenInherit: true

            Flickable {
                anchors { left: parent.left; right: moreButton.visible ? moreButton.left : parent.right; top: parent.top; bottom: parent.bottom; leftMargin: 12; rightMargin: 8 }
                contentWidth: barRow.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: barRow
                    height: parent.height
                    spacing: 8
                    Repeater {
                        model: vm.pills
                        delegate: Rectangle {
                            required property string key
                            required property string label
                            required property bool selected
                            objectName: "zone_pill_" + key
                            anchors.verticalCenter: parent.verticalCenter
                            height: 36; radius: 18
                            width: pillText.implicitWidth + 28
                            color: selected ? AppTokens.surface : "transparent"
                            border.color: selected ? AppTokens.ink : AppTokens.border
                            Text {
                                id: pillText
                                anchors.centerIn: parent
                                text: parent.label
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 14; font.weight: parent.selected ? Font.Bold : Font.Normal
                            }
                            MouseArea { anchors.fill: parent; onClicked: vm.selectZone(parent.key) }
                        }
                    }
                    Rectangle { visible: vm.showZones; width: 1; height: 28; color: AppTokens.border; anchors.verticalCenter: parent.verticalCenter }
                    Repeater {
                        model: vm.chips
                        delegate: Rectangle {
                            id: chip
                            required property string key
                            required property string label
                            required property int count
                            required property bool marked
                            objectName: "tables-status-" + key
                            readonly property color tone: key === "free" ? AppTokens.success
                                                        : key === "reserved" ? (ColorManager.isDark ? "#93C5FD" : "#1D4ED8")
                                                        : AppTokens.ink
                            anchors.verticalCenter: parent.verticalCenter
                            height: 36; radius: 18
                            width: chipRow.implicitWidth + 24
                            color: marked ? Qt.rgba(tone.r, tone.g, tone.b, 0.12) : "transparent"
                            border.color: marked ? tone : AppTokens.border
                            border.width: marked ? 2 : 1
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 6
                                Rectangle { width: 8; height: 8; radius: 4; color: chip.tone; anchors.verticalCenter: parent.verticalCenter }
                                Text { text: chip.label; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 14 }
                                Text { text: chip.count; color: AppTokens.inkMuted; font.family: "Cairo"; font.pixelSize: 14 }
                            }
                            MouseArea { anchors.fill: parent; onClicked: vm.selectStatus(chip.key) }
                        }
                    }
                    ReservationsChip {
                        id: reservationsChip
                        anchors.verticalCenter: parent.verticalCenter
                        onCreateTableWanted: page.createTable()
                    }
                }
            }

            // Outside the picker only; its entries but "Book a table" are the owners' and managers'.
            Rectangle {
                id: moreButton
                objectName: "tables-more"
                visible: !page.picker
                anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 12 }
                width: 40; height: 40; radius: 20
                color: moreArea.pressed ? AppTokens.border : "transparent"
                Accessible.name: Tr.t("floor.more")
                Text { anchors.centerIn: parent; text: "⋮"; color: AppTokens.ink; font.pixelSize: 22; font.weight: Font.Bold }
                MouseArea { id: moreArea; anchors.fill: parent; onClicked: moreMenu.open() }
                Menu {
                    id: moreMenu
                    y: moreButton.height
                    MenuItem {
                        objectName: "tables-more-new-table"
                        visible: vm.canManage
                        height: visible ? implicitHeight : 0
                        text: Tr.t("floor.newTable")
                        onTriggered: page.createTable()
                    }
                    MenuItem {
                        objectName: "tables-more-book"
                        text: Tr.t("Book a table")
                        onTriggered: reservationsChip.newBooking(vm.empty !== "yet")
                    }
                    MenuItem {
                        objectName: "tables-more-arrange"
                        visible: vm.canManage
                        height: visible ? implicitHeight : 0
                        text: Tr.t("floor.arrange")
                        onTriggered: page.openArrange()
                    }
                }
            }
        }

        FloorCardGrid {
            id: grid
            objectName: "floor-grid"
            anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            model: vm.cards
            columns: page.columns
            tileHeight: page.tileHeight
            compact: page.picker
            onTapped: (id) => vm.tap(id)
            onLongPressed: (id) => page.openActions(id)
            // Pulled down past its top: the floor loads again.
            onPulled: vm.refresh()
        }

        Column {
            objectName: "floor-empty"
            visible: vm.empty !== ""
            anchors.centerIn: grid
            width: Math.min(grid.width - 32, 420)
            spacing: 12
            Text {
                objectName: "floor-empty-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: vm.empty === "yet" ? Tr.t("floor.noTablesYet") : Tr.t("floor.noTablesHere")
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
            }
            PosPrimaryButton {
                objectName: "floor-empty-arrange"
                visible: vm.empty === "yet" && vm.canManage
                anchors.horizontalCenter: parent.horizontalCenter
                label: Tr.t("floor.arrange")
                onClicked: page.openArrange()
            }
            Text {
                visible: vm.empty === "yet" && !vm.canManage
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.t("floor.ownerAdds")
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 14
            }
        }
        AppLoadingIndicator {
            visible: vm.refreshing
            anchors { horizontalCenter: grid.horizontalCenter; top: grid.top; topMargin: 8 }
        }
    }

    // Built at their first opening.
    property var arrangeSheet: null
    property var editDialog: null
    function openArrange() {
        if (!arrangeSheet) arrangeSheet = arrangeComponent.createObject(page.Window.window ? page.Window.window.contentItem : page)
        arrangeSheet.open()
    }
    // Without a zone a table has nowhere to go: the arranging makes one first.
    function createTable() {
        if (!vm.hasZones) { openArrange(); return }
        openEdit("")
    }
    function openEdit(tableId) {
        if (editDialog) editDialog.destroy()
        editDialog = editComponent.createObject(page.Window.window ? page.Window.window.contentItem : page, {tableId: tableId})
        editDialog.open()
    }
    // A card's long press or more button: made afresh for each table.
    property var actionsSheet: null
    function openActions(tableId) {
        if (actionsSheet) actionsSheet.destroy()
        actionsSheet = actionsComponent.createObject(page.Window.window ? page.Window.window.contentItem : page,
                                                     {tableId: tableId, manage: vm.canManage && !page.picker})
        actionsSheet.open()
    }
    Component {
        id: actionsComponent
        TableActionsSheet {
            floorModel: vm
            onEditRequested: (id) => page.openEdit(id)
        }
    }
    Component {
        id: arrangeComponent
        ArrangeTablesSheet { model: vm; onEditRequested: (id) => page.openEdit(id) }
    }
    Component {
        id: editComponent
        TableEditDialog { model: vm }
    }
}
