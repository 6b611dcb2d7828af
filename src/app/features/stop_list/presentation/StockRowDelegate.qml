import QtQuick
import QtQuick.Controls
import Velmora

// One line of the availability list: a product (name, price, back-at time,
// option count, state chip and open/close mark) or an option under it.
Item {
    id: row
    required property string kind
    required property string entryId
    required property string productId
    required property string name
    required property string subtitle
    required property string stateWord
    required property string stateLabel
    required property string stateIcon
    required property bool busy
    required property bool hasOptions
    required property bool expanded
    required property string kitchenRoute
    required property bool routeBusy
    required property string barcode
    required property bool picked
    property bool picking: false
    property bool showRoutes: false
    property bool showBarcode: false
    property string barcodeWord
    readonly property bool isOption: kind === "option"
    signal toggleRow(string id)
    signal chooseState(string kind, string id, string word)
    signal chooseRoute(string id, string route)
    signal editBarcode(string id)
    signal togglePick(string id)

    objectName: isOption ? "stock.optionRow." + entryId : "stock.row." + entryId
    implicitHeight: isOption ? 56 : 68

    MouseArea {
        anchors.fill: parent
        enabled: !row.isOption && (row.picking || row.hasOptions)
        onClicked: row.picking ? row.togglePick(row.entryId) : row.toggleRow(row.entryId)
    }

    CheckBox {
        id: pickBox
        objectName: "stock.pick." + row.entryId
        visible: row.picking && !row.isOption
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 12
        checked: row.picked
        onClicked: row.togglePick(row.entryId)
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: row.isOption ? 40 : 16
        anchors.right: pickBox.visible ? pickBox.left : barcodeButton.visible ? barcodeButton.left
                                                        : routeChip.visible ? routeChip.left : chip.left
        anchors.rightMargin: 12
        spacing: 2
        Text {
            width: parent.width
            text: row.name
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: AppTokens.ink
            font.family: "Cairo"
            font.pixelSize: row.isOption ? 14 : 16
            font.weight: row.isOption ? Font.Normal : Font.Bold
        }
        Text {
            width: parent.width
            visible: row.subtitle.length > 0
            text: row.subtitle
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: AppTokens.inkMuted
            font.family: "Cairo"
            font.pixelSize: 13
        }
    }

    Item {
        id: barcodeButton
        objectName: "stock.barcode." + row.entryId
        visible: row.showBarcode && !row.isOption && !row.picking
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: routeChip.visible ? routeChip.left : chip.left
        anchors.rightMargin: 8
        width: 40; height: 40
        ToolTip.text: row.barcode.length > 0 ? row.barcode : row.barcodeWord
        Accessible.role: Accessible.Button
        Accessible.name: ToolTip.text
        KitIcon {
            anchors.centerIn: parent
            width: 22; height: 22
            name: "qr_code_scanner"
            color: row.barcode.length > 0 ? ColorManager.blueMainColor : AppTokens.inkMuted
        }
        MouseArea { anchors.fill: parent; onClicked: row.editBarcode(row.entryId) }
    }

    Rectangle {
        id: routeChip
        objectName: "stock.route." + row.entryId
        visible: row.showRoutes && !row.isOption && !row.picking
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: chip.left
        anchors.rightMargin: 8
        height: 34
        width: routeRow.implicitWidth + 20
        radius: 17
        color: AppTokens.surface
        border.width: 1
        border.color: Qt.rgba(AppTokens.inkMuted.r, AppTokens.inkMuted.g, AppTokens.inkMuted.b, 0.4)
        opacity: row.routeBusy ? 0.7 : 1
        Row {
            id: routeRow
            anchors.centerIn: parent
            spacing: 6
            BusyIndicator { visible: row.routeBusy; running: row.routeBusy; width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter }
            KitIcon { visible: !row.routeBusy; name: row.kitchenRoute === "counter" ? "store" : "flame"; width: 18; height: 18; color: ColorManager.blueMainColor; anchors.verticalCenter: parent.verticalCenter }
            Text { text: Tr.t(row.kitchenRoute === "counter" ? "kitchenRoute.counter" : "kitchenRoute.kitchen"); color: ColorManager.blueMainColor; font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
        }
        MouseArea {
            anchors.fill: parent
            enabled: !row.routeBusy
            onClicked: routeMenu.popup(routeChip, 0, routeChip.height)
        }
        Menu {
            id: routeMenu
            Repeater {
                model: ["kitchen", "counter"]
                MenuItem {
                    required property string modelData
                    objectName: "stock.route." + modelData + "." + row.entryId
                    text: (modelData === row.kitchenRoute ? "✓ " : "    ") + Tr.t("kitchenRoute." + modelData)
                    onTriggered: row.chooseRoute(row.entryId, modelData)
                }
            }
        }
    }

    Rectangle {
        id: chip
        objectName: (row.isOption ? "stock.toggle.opt." : "stock.toggle.") + row.entryId
        visible: !row.picking
        readonly property color fill: row.stateWord === "stopped" ? "#B91C1C"
                                     : row.stateWord === "sold_out_today" ? "#92400E" : Qt.rgba(0.063, 0.725, 0.506, 0.1)
        readonly property color ink: row.stateWord === "available" ? "#10B981" : "white"
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: mark.left
        anchors.rightMargin: 8
        height: 34
        width: chipRow.implicitWidth + 20
        radius: 17
        color: fill
        opacity: row.busy ? 0.7 : 1
        ToolTip.text: row.stateLabel
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            BusyIndicator { visible: row.busy; running: row.busy; width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter }
            KitIcon { visible: !row.busy; name: row.stateIcon; width: 18; height: 18; color: chip.ink; anchors.verticalCenter: parent.verticalCenter }
            Text { text: row.stateLabel; color: chip.ink; font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "▾"; color: chip.ink; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
        }
        MouseArea {
            anchors.fill: parent
            enabled: !row.busy
            onClicked: menu.popup(chip, 0, chip.height)
        }
        Menu {
            id: menu
            objectName: "stock.menu." + row.entryId
            Repeater {
                model: ["available", "sold_out_today", "stopped"]
                MenuItem {
                    required property string modelData
                    objectName: "stock.menu." + row.kind + "." + row.entryId + "." + modelData
                    text: (modelData === row.stateWord ? "✓ " : "    ")
                          + Tr.t(modelData === "available" ? "Available" : modelData === "stopped" ? "Stopped" : "Sold out today")
                    onTriggered: row.chooseState(row.kind, row.entryId, modelData)
                }
            }
        }
    }

    Item {
        id: mark
        objectName: row.hasOptions ? "stock.expand." + row.entryId : ""
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        Text {
            visible: !row.isOption && row.hasOptions
            anchors.centerIn: parent
            text: row.expanded ? "▴" : "▾"
            color: AppTokens.inkMuted
            font.pixelSize: 16
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.rgba(AppTokens.inkMuted.r, AppTokens.inkMuted.g, AppTokens.inkMuted.b, 0.15)
    }
}
