import QtQuick
import Velmora

// Opens the cart's sheets and dialogs whenever a cart view asks for one
// (CartSheets.sheetRequested), one at a time: a new request replaces the
// sheet that is open. A line's editor is the product options sheet when
// the line's product can describe it again. Placed once over the app's pages.
Item {
    id: host
    anchors.fill: parent
    property var cart: CartControls.cart
    property string currencyCode: CartControls.currency ? CartControls.currency.code : "SAR"
    // The sheet now open ("" when none) and the line it is for.
    property string current: ""
    property int currentIndex: -1
    readonly property var sheet: loader.item

    Connections {
        target: CartSheets
        function onSheetRequested(name, index) { host.show(name, index) }
    }

    function componentFor(name) {
        switch (name) {
        case "lineEditor": return lineEditor
        case "orderNote": return orderNote
        case "lineNote": return lineNote
        case "attachCustomer": return attachCustomer
        case "deliveryAddress": return deliveryAddress
        case "coupon": return coupon
        case "voucher": return voucher
        case "manualDiscount": return manualDiscount
        case "linePrice": return linePrice
        }
        return null
    }
    // Requests for sheets that other views open (the course and table
    // pickers, parking) leave the open sheet alone.
    function show(name, index) {
        // A line its product's options can describe again is edited in the
        // options sheet, pre-filled; any other line in the plain editor.
        if (name === "lineEditor" && CartControls.lineOptions && CartControls.lineOptions.edit(host, host.cart, index)) {
            loader.active = false
            host.current = ""
            host.currentIndex = -1
            return
        }
        const next = componentFor(name)
        if (!next) return
        loader.active = false
        host.current = name
        host.currentIndex = index
        loader.sourceComponent = next
        loader.active = true
    }
    function finish(item) {
        Qt.callLater(function() {
            if (loader.item !== item) return
            const closing = host.current
            loader.active = false
            host.current = ""
            host.currentIndex = -1
            CartSheets.sheetClosed(closing)
        })
    }

    function notify(text) { AppNotices.show(host, text, {kind: "success"}) }

    Loader { id: loader; active: false }

    Component {
        id: lineEditor
        CartLineEditorSheet {
            id: s
            parent: host; cart: host.cart; index: host.currentIndex
            Component.onCompleted: open()
            onFinished: host.finish(s)
        }
    }
    Component {
        id: orderNote
        CartNoteDialog {
            id: s
            parent: host; cart: host.cart; lineIndex: -1
            Component.onCompleted: open()
            onFinished: host.finish(s)
        }
    }
    Component {
        id: lineNote
        CartNoteDialog {
            id: s
            parent: host; cart: host.cart; lineIndex: host.currentIndex
            Component.onCompleted: open()
            onFinished: host.finish(s)
        }
    }
    Component {
        id: attachCustomer
        CartAttachCustomerSheet {
            id: s
            parent: host; cart: host.cart
            Component.onCompleted: open()
            onFinished: host.finish(s)
        }
    }
    Component {
        id: deliveryAddress
        CartDeliveryDialog {
            id: s
            parent: host; cart: host.cart; currencyCode: host.currencyCode
            Component.onCompleted: open()
            onFinished: host.finish(s)
        }
    }
    Component {
        id: coupon
        CartCouponDialog {
            id: s
            parent: host; cart: host.cart
            Component.onCompleted: open()
            onFinished: host.finish(s)
            onNotice: (text) => host.notify(text)
        }
    }
    Component {
        id: voucher
        CartVoucherDialog {
            id: s
            parent: host; cart: host.cart
            Component.onCompleted: open()
            onFinished: host.finish(s)
            onNotice: (text) => host.notify(text)
        }
    }
    Component {
        id: manualDiscount
        CartManualDiscountSheet {
            id: s
            parent: host; cart: host.cart
            Component.onCompleted: open()
            onFinished: host.finish(s)
            // The coupon link: this sheet closes, then the coupon dialog opens.
            onCouponAsked: Qt.callLater(function() { host.show("coupon", -1) })
        }
    }
    Component {
        id: linePrice
        CartLinePriceSheet {
            id: s
            parent: host; cart: host.cart; index: host.currentIndex
            Component.onCompleted: open()
            onFinished: host.finish(s)
        }
    }
}
