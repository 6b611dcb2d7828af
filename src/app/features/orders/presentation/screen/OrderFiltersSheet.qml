import QtQuick
import QtQuick.Controls
import Velmora

// The filters sheet: slides in from the end side over a dimmed background,
// edits a draft of the list's filters and shows the live count on its apply
// button. Applying hands the draft to the list; any other close drops it.
Item {
    id: sheet
    objectName: "orders-filters-sheet"
    signal done()
    property bool leaving: false

    OrderFiltersSheetModel {
        id: model
        till: OrdersScreenTill
        onClosed: sheet.leave()
    }
    function leave() {
        if (leaving) return
        leaving = true
        model.close()
        panel.x = Qt.binding(function() { return panel.outX })
        closeTimer.start()
    }
    // The slide's end, after which the loader lets the sheet go.
    Timer { id: closeTimer; interval: 220; onTriggered: sheet.done() }

    Rectangle {
        objectName: "filters-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        opacity: sheet.leaving ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 220 } }
        Accessible.name: Tr.t("ordersScreen.sheet.close")
        MouseArea { anchors.fill: parent; onClicked: sheet.leave() }
    }

    Rectangle {
        id: panel
        readonly property real panelWidth: sheet.width < 520 ? sheet.width : 448
        readonly property bool rtl: Tr.isRtl
        readonly property real inX: rtl ? 0 : sheet.width - panelWidth
        readonly property real outX: rtl ? -panelWidth : sheet.width
        width: panelWidth
        height: sheet.height
        x: outX
        Component.onCompleted: x = Qt.binding(function() { return panel.inX })
        Behavior on x { NumberAnimation { duration: 220; easing.type: sheet.leaving ? Easing.InCubic : Easing.OutCubic } }
        color: ColorManager.surfaceColor
        radius: 24
        Rectangle { width: 24; height: parent.height; x: panel.rtl ? 0 : parent.width - 24; color: parent.color }
        MouseArea { anchors.fill: parent }

        Item {
            id: header
            width: parent.width; height: 64
            Text {
                x: 20; anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("ordersScreen.filters")
                color: AppTokens.ink
                font.pixelSize: 20; font.weight: Font.Bold
            }
            ToolButton {
                objectName: "filters-close"
                anchors.right: parent.right; anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                ToolTip.text: Tr.t("ordersScreen.sheet.close")
                onClicked: sheet.leave()
            }
        }

        Flickable {
            anchors.top: header.bottom; anchors.bottom: footer.top
            width: parent.width
            contentHeight: groups.implicitHeight + 24
            clip: true
            Column {
                id: groups
                x: 20; width: parent.width - 40
                spacing: 18
                FilterGroup {
                    width: parent.width
                    title: Tr.t("ordersScreen.sheet.date")
                    FilterChoice { key: "today"; label: Tr.t("ordersScreen.sheet.today"); chosen: model.datePreset === "today"; onTapped: model.chooseDate("today") }
                    FilterChoice { key: "yesterday"; visible: !model.scoped; label: Tr.t("ordersScreen.scope.yesterday"); chosen: model.datePreset === "yesterday"; onTapped: model.chooseDate("yesterday") }
                    FilterChoice { key: "last7"; visible: !model.scoped; label: Tr.t("ordersScreen.scope.last7"); chosen: model.datePreset === "last7"; onTapped: model.chooseDate("last7") }
                    FilterChoice { key: "older"; visible: !model.scoped && model.datePreset === "older"; label: Tr.t("ordersScreen.scope.older"); chosen: true }
                    FilterChoice { key: "custom"; visible: !model.scoped; label: model.customLabel; chosen: model.datePreset === "custom"; onTapped: picker.open() }
                    Text { visible: model.scoped; width: parent.width; wrapMode: Text.Wrap; text: Tr.t("ordersScreen.history"); color: AppTokens.inkMuted; font.pixelSize: 13 }
                }
                FilterGroup {
                    width: parent.width
                    title: Tr.t("ordersScreen.sheet.type")
                    FilterChoice { key: "type-all"; label: Tr.t("ordersScreen.sheet.all"); chosen: model.orderType === "all"; onTapped: model.chooseType("all") }
                    FilterChoice { key: "dineIn"; label: Tr.t("ordersScreen.sheet.dineIn"); chosen: model.orderType === "dineIn"; onTapped: model.chooseType("dineIn") }
                    FilterChoice { key: "takeAway"; label: Tr.t("ordersScreen.sheet.takeAway"); chosen: model.orderType === "takeAway"; onTapped: model.chooseType("takeAway") }
                    FilterChoice { key: "delivery"; label: Tr.t("ordersScreen.sheet.delivery"); chosen: model.orderType === "delivery"; onTapped: model.chooseType("delivery") }
                }
                FilterGroup {
                    width: parent.width
                    title: Tr.t("ordersScreen.sheet.payment")
                    FilterChoice { key: "pay-all"; label: Tr.t("ordersScreen.sheet.all"); chosen: model.payment === "all"; onTapped: model.choosePayment("all") }
                    FilterChoice { key: "paid"; label: Tr.t("ordersScreen.sheet.paid"); chosen: model.payment === "paid"; onTapped: model.choosePayment("paid") }
                    FilterChoice { key: "unpaid"; label: Tr.t("ordersScreen.sheet.unpaid"); chosen: model.payment === "unpaid"; onTapped: model.choosePayment("unpaid") }
                }
                FilterGroup {
                    width: parent.width
                    title: Tr.t("ordersScreen.sheet.sort")
                    FilterChoice { key: "newest"; label: Tr.t("ordersScreen.sheet.newest"); chosen: model.sort === "newest"; onTapped: model.chooseSort("newest") }
                    FilterChoice { key: "oldest"; label: Tr.t("ordersScreen.sheet.oldest"); chosen: model.sort === "oldest"; onTapped: model.chooseSort("oldest") }
                    FilterChoice { key: "highest"; label: Tr.t("ordersScreen.sheet.highest"); chosen: model.sort === "highest"; onTapped: model.chooseSort("highest") }
                }
            }
        }

        Rectangle {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width; height: 84
            color: "transparent"
            Rectangle { width: parent.width; height: 1; color: AppTokens.border }
            Row {
                x: 20; anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Button {
                    id: clearButton
                    objectName: "filters-clear"
                    height: 52
                    flat: true
                    text: Tr.t("ordersScreen.clearFilters")
                    onClicked: model.clear()
                }
                Button {
                    id: applyButton
                    objectName: "filters-apply"
                    width: panel.width - 40 - 12 - clearButton.width
                    height: 52
                    text: model.applyLabel
                    onClicked: model.apply()
                    background: Rectangle { radius: 12; color: ColorManager.buttonColor }
                    contentItem: Item {
                        Text {
                            anchors.centerIn: parent
                            visible: !model.spinner
                            text: applyButton.text
                            color: "white"
                            font.pixelSize: 15; font.weight: Font.Bold
                        }
                        BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: model.spinner; running: visible }
                    }
                }
            }
        }
    }

    DateRangePicker {
        id: picker
        sheet: model
        firstDay: model.firstDay()
        lastDay: model.lastDay()
        startDay: model.customStart
        endDay: model.customEnd
        onPicked: (start, end) => model.chooseRange(start, end)
    }
}
