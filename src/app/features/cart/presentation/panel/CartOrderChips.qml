import QtQuick
import Velmora

// The table chip and the add-customer chip of the cart header.
Row {
    id: chips
    property QtObject cart
    property int orderMode: 1
    property bool tableOrder: false
    property bool storeHasTables: false
    spacing: 6

    CartOrderChipsModel {
        id: chipsModel
        cart: chips.cart
        orderMode: chips.orderMode
        tableOrder: chips.tableOrder
        storeHasTables: chips.storeHasTables
        prefs: Prefs
    }

    CartCompactChip {
        objectName: "cart-table-chip"
        visible: chipsModel.showTableChip
        icon: "table"
        value: chipsModel.tableValue
        trailing: "expand_more"
        label: Tr.t("cartPanel.pickTable")
        active: chipsModel.tableActive
        onTapped: CartSheets.openTablePicker()
    }
    CartCompactChip {
        objectName: "attach-customer-button"
        visible: chipsModel.showCustomerChip
        icon: "person_add"
        label: Tr.t("sell.addCustomer")
        onTapped: CartSheets.openAttachCustomer()
    }
}
