import QtQuick
import Velmora

// Which table, zone and order the cart serves while the till serves a
// table: the compact banner, or the cart section (the expanded look is the
// same). Empty while no table order is selected.
Item {
    id: root
    objectName: "table-order-banner"
    // "compact", "expanded" or "cart".
    property string variant: "cart"
    property QtObject tableOrder
    property int cartItemCount: 0
    property string cartGuests: ""
    readonly property bool shown: info.shown
    // The cart look keeps 12 below it in the cart's column of 8.
    readonly property real gapBelow: variant === "cart" ? 4 : 0
    visible: shown
    implicitHeight: shown ? (variant === "compact" ? compact.implicitHeight : section.implicitHeight + gapBelow) : 0
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    TableOrderInfoModel {
        id: info
        tableOrder: root.tableOrder
        cartItemCount: root.cartItemCount
        cartGuests: root.cartGuests
    }

    Rectangle {
        id: compact
        visible: root.variant === "compact"
        width: parent.width
        implicitHeight: compactRow.implicitHeight + 16
        radius: 10
        color: Qt.rgba(ColorManager.blueMainColor.r, ColorManager.blueMainColor.g, ColorManager.blueMainColor.b, 0.06)
        border.color: ColorManager.blueMainColor
        Row {
            id: compactRow
            anchors.left: parent.left; anchors.right: parent.right; anchors.margins: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            KitIcon { width: 20; height: 20; name: "restaurant"; color: ColorManager.blueMainColor; anchors.verticalCenter: parent.verticalCenter }
            Column {
                width: compactRow.width - 28 - badges.width - 8
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "table-order-banner-title"
                    width: parent.width
                    text: info.title
                    elide: Text.ElideRight
                    color: ColorManager.darkTextColor
                    font.pixelSize: 14; font.weight: Font.Bold
                }
                Text {
                    objectName: "table-order-banner-subtitle"
                    width: parent.width
                    text: info.subtitle
                    elide: Text.ElideRight
                    color: AppTokens.inkMuted
                    font.pixelSize: 12
                }
            }
            Row {
                id: badges
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                AppBadge { dot: true; label: info.tableStatusText; variant: info.tableStatusVariant }
                AppBadge { dot: true; visible: info.orderStatusText.length > 0; label: info.orderStatusText; variant: info.orderStatusVariant }
            }
        }
    }

    Rectangle {
        id: section
        visible: root.variant !== "compact"
        width: parent.width
        implicitHeight: sectionColumn.implicitHeight + 16
        radius: 10
        color: ColorManager.surfaceColor
        border.color: ColorManager.layoutPanelBorder
        Column {
            id: sectionColumn
            anchors.left: parent.left; anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 8
            spacing: 4
            Flow {
                width: parent.width
                spacing: 8
                OrderMetaChip { objectName: "table-order-banner-table"; icon: "restaurant"; label: info.tableName; tooltip: Tr.t("Table") }
                OrderMetaChip { objectName: "table-order-banner-people"; icon: "person_add"; label: info.people; tooltip: Tr.t("Number of People") }
                OrderMetaChip {
                    objectName: "table-order-banner-zone"
                    visible: info.zoneName.length > 0
                    icon: "store"; label: info.zoneName; tooltip: Tr.t("Zone")
                }
                OrderMetaChip {
                    objectName: "table-order-banner-order"
                    visible: info.orderNumber.length > 0
                    icon: "inbox"; label: info.orderNumber; tooltip: Tr.t("Order Number")
                }
                OrderMetaChip {
                    objectName: "table-order-banner-items"
                    visible: info.itemCount > 0
                    icon: "bag"; label: String(info.itemCount); tooltip: Tr.t("Items")
                }
                AppBadge { dot: true; label: info.tableStatusText; variant: info.tableStatusVariant; y: 2 }
                AppBadge {
                    dot: true; y: 2
                    visible: info.orderStatusText.length > 0
                    label: info.orderStatusText; variant: info.orderStatusVariant
                }
            }
            OrderMetaChip {
                objectName: "table-order-banner-updated"
                visible: info.lastUpdateText.length > 0
                icon: "schedule"; label: info.lastUpdateText; tooltip: Tr.t("Last update")
            }
        }
    }
}
