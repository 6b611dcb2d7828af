import QtQuick
import QtQuick.Controls
import Velmora

// The cart column of the sale screen: header chips, the lines with the order
// note under them, the folding totals card, the coupon line, and the pay bar
// (or, while the pay screen is open, the way back to the order).
Rectangle {
    id: root
    objectName: "cart-panel"
    property QtObject cart: CartControls.cart
    property QtObject currency: CartControls.currency
    // The till's one quick-clear undo, shared by every cart panel.
    property QtObject clearUndo: CartClearUndo
    property QtObject capabilities: StoreCapabilities
    // The home screen's order mode, given by the screen that holds the panel.
    property int orderMode: 0
    property bool tableOrder: CartControls.tableOrder.isTableOrder
    property bool paymentScreenOpen: false
    property bool storeHasTables: false
    property real textScale: 1
    readonly property CartPanelModel panel: vm
    signal payRequested()
    signal backToOrder()
    color: PosThemeController.isDark ? ColorManager.surfaceColor : ColorManager.bgLightColor
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    CartPanelModel {
        id: vm
        cart: root.cart
        currency: root.currency
        clearUndo: root.clearUndo
        capabilities: root.capabilities
        prefs: Prefs
        orderMode: root.orderMode
        tableOrder: root.tableOrder
        paymentScreenOpen: root.paymentScreenOpen
        onPayRequested: {
            root.payRequested()
            const actions = CartControls.actions
            if (!actions) return
            actions.startPayment()
            // A start refused at once (nothing to charge, prices not final)
            // frees the pay bar again.
            if (!actions.paying) vm.payFinished()
        }
    }
    // The pay bar's one start at a time ends when the till's own start ends.
    Connections {
        target: CartControls.actions
        function onPayingChanged() { if (!CartControls.actions.paying) vm.payFinished() }
    }

    VoConfirmDialog {
        id: clearConfirm
        objectName: "cart-clear-confirm"
        title: Tr.t("cartPanel.clearConfirm")
        tone: "danger"
        icon: "remove_shopping_cart"
        confirmLabel: Tr.t("Yes")
        cancelLabel: Tr.t("No")
        onAnswered: (yes) => { if (yes) vm.confirmClearCart() }
    }

    Item {
        id: body
        anchors.left: parent.left; anchors.right: parent.right; anchors.top: parent.top
        anchors.bottom: foot.top
        anchors.margins: 12

        Column {
            id: top
            width: parent.width
            spacing: 8
            Row {
                id: header
                width: parent.width
                height: 44
                spacing: 6
                // The order-type selector takes the free width.
                Item {
                    objectName: "cart-order-type-slot"
                    width: header.width - chips.width - more.width - (chips.visible ? 6 : 0) - (more.visible ? 6 : 0)
                    height: parent.height
                    OrderTypeSegment { width: parent.width; anchors.verticalCenter: parent.verticalCenter }
                }
                CartOrderChips {
                    id: chips
                    visible: !vm.isDelivery
                    width: visible ? implicitWidth : 0
                    cart: root.cart
                    orderMode: root.orderMode
                    tableOrder: root.tableOrder
                    storeHasTables: root.storeHasTables
                }
                CartMoreMenu {
                    id: more
                    visible: vm.hasLines
                    width: visible ? 44 : 0
                    onOrderNote: CartSheets.openOrderNote()
                    onDiscount: CartSheets.openManualDiscount()
                    onHold: CartSheets.parkCart()
                    onClear: if (vm.clearCart()) clearConfirm.open()
                }
            }
            CartClearUndoStrip {
                width: parent.width
                shown: vm.showClearUndo
                onUndo: vm.undoClear()
            }
            // The attached customer and the parked carts chips; the parked
            // chip shows itself while any cart is parked, with a cart open too.
            AttachedCustomerChip { width: parent.width; cart: root.cart }
            ParkedCartsChip {}
        }

        Flickable {
            id: scroller
            objectName: "cart-scroll"
            anchors.top: top.bottom; anchors.topMargin: 8
            anchors.left: parent.left; anchors.right: parent.right
            anchors.bottom: totalsBox.top; anchors.bottomMargin: totalsBox.visible ? 8 : 0
            clip: true
            contentWidth: width
            contentHeight: scrollColumn.implicitHeight
            boundsBehavior: Flickable.DragOverBounds
            // Always draggable, also when shorter than its box.
            flickableDirection: Flickable.VerticalFlick
            Column {
                id: scrollColumn
                width: scroller.width
                spacing: 8
                // The table-order banner or the delivery drop-off card.
                Loader {
                    objectName: "cart-table-order-banner-slot"
                    active: root.tableOrder
                    visible: active
                    width: parent.width
                    height: item ? item.implicitHeight : 0
                    sourceComponent: TableOrderInfoWidget {
                        variant: "cart"
                        tableOrder: CartControls.tableOrder
                        cartItemCount: root.cart ? root.cart.itemCount : 0
                        cartGuests: root.cart ? root.cart.seatsText : ""
                    }
                }
                DeliveryAddressCard {
                    visible: root.orderMode === 2
                    width: parent.width
                    cart: root.cart
                }
                CustomOrderProductCardWidget { width: parent.width; panel: vm }
                OrderNoteRow { width: parent.width; cart: root.cart }
                CartOffersPanel {
                    visible: vm.hasLines
                    width: parent.width
                    offers: root.cart ? root.cart.offersPanel : null
                }
            }
        }

        Flickable {
            id: totalsBox
            objectName: "cart-totals-box"
            visible: vm.hasLines
            anchors.left: parent.left; anchors.right: parent.right
            anchors.bottom: couponNotice.top; anchors.bottomMargin: couponNotice.visible ? 8 : 0
            readonly property real available: body.height - top.height - 8 - (couponLine.visible ? couponLine.height + 8 : 0)
                                              - (couponNotice.visible ? couponNotice.height + 8 : 0)
            height: visible ? Math.min(summary.implicitHeight,
                                       vm.totalsMaxHeight(vm.totalsExpanded, root.textScale, root.cart ? root.cart.lineCount : 0, available)) : 0
            contentWidth: width
            contentHeight: summary.implicitHeight
            clip: true
            interactive: contentHeight > height
            CartOrderSummaryCard { id: summary; width: totalsBox.width; panel: vm }
        }

        // A coupon the server dropped on its re-check: named, with the
        // reason; a tap dismisses it.
        Rectangle {
            id: couponNotice
            objectName: "cart-coupon-dropped"
            visible: vm.couponNotice.length > 0
            anchors.left: parent.left; anchors.right: parent.right
            anchors.bottom: couponLine.top; anchors.bottomMargin: couponLine.visible ? 8 : 0
            height: visible ? noticeText.implicitHeight + 16 : 0
            radius: 10
            color: Qt.rgba(0.86, 0.15, 0.15, 0.10)
            Text {
                id: noticeText
                objectName: "cart-coupon-dropped-text"
                anchors.left: parent.left; anchors.right: parent.right; anchors.margins: 12
                anchors.verticalCenter: parent.verticalCenter
                text: vm.couponNotice
                wrapMode: Text.Wrap
                color: PosThemeController.isDark ? "#FCA5A5" : "#B91C1C"
                font.pixelSize: 13; font.weight: Font.DemiBold
            }
            MouseArea { anchors.fill: parent; onClicked: vm.dismissCouponNotice() }
        }

        Rectangle {
            id: couponLine
            objectName: "cart-coupon-line"
            visible: vm.couponCode.length > 0
            anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
            height: visible ? 40 : 0
            radius: 10
            color: Qt.rgba(0.21, 0.59, 0.26, 0.10)
            Text {
                anchors.left: parent.left; anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: vm.couponCode + "  \u202A- " + vm.couponValueText + "\u202C"
                color: "#359742"
                font.pixelSize: 13; font.weight: Font.DemiBold
            }
            ToolButton {
                objectName: "cart-coupon-remove"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                contentItem: CartGlyph { width: 18; height: 18; name: "delete"; color: "#359742" }
                onClicked: vm.removeCoupon()
            }
        }
    }

    // The pay screen is open: the panel rests under a veil and takes no input.
    Rectangle {
        objectName: "cart-veil"
        visible: root.paymentScreenOpen
        anchors.fill: body
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.45)
        MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons; onWheel: (w) => w.accepted = true }
    }

    Column {
        id: foot
        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        anchors.margins: visible ? 12 : 0
        spacing: 8
        visible: root.paymentScreenOpen || vm.hasLines
        height: visible ? implicitHeight : 0
        CartBackToOrder {
            visible: root.paymentScreenOpen
            width: parent.width
            onClicked: root.backToOrder()
        }
        // The kitchen send button sits above the pay bar.
        Item {
            objectName: "cart-kitchen-slot"
            visible: !root.paymentScreenOpen && chefHat.shown
            width: parent.width
            height: visible ? chefHat.implicitHeight : 0
            ChefHatSendButton {
                id: chefHat
                width: parent.width
                height: implicitHeight
                kitchen: CartControls.kitchen
            }
        }
        CartPayBar {
            visible: !root.paymentScreenOpen
            width: parent.width
            label: vm.payLabel
            amountText: vm.payAmountText
            linesText: vm.payLinesText
            cod: vm.payIsCod
            busy: vm.paying
            hold: vm.payHold
            holdText: vm.payHoldText
            askAgainLabel: Tr.t("cartPanel.askManagerAgain")
            onClicked: if (hold === "") vm.pay()
            onAskManagerAgain: vm.askManagerAgain()
        }
    }
}
