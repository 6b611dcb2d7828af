import QtQuick
import Velmora

// The idle lock watches every press while the main screen is mounted.
DeviceLockGuard {
    id: screen
    // The cart that was open when the till last closed comes back.
    CartAutosaveStart {}

    // The main pane and, at its end, the cart column: the full cart panel
    // while expanded, the narrow mini cart while collapsed, nothing but the
    // floating pill while hidden.
    readonly property bool cartExpanded: !CartPanelPrefs.collapsed && !CartPanelPrefs.hidden
    readonly property real cartWidth: CartPanelPrefs.hidden ? 0
                                      : CartPanelPrefs.collapsed ? (ScreenUtil.textScale >= 1.3 ? 128 : 112)
                                      : Math.min(420, Math.max(320, screen.width * 0.34))
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    PlaceholderPage {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: cartColumn.left
        pageName: "LayoutScreen"
        titleKey: "placeholder.pos"
    }

    Item {
        id: cartColumn
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: screen.cartWidth
        CustomOrderDetailsSideWidget {
            anchors.fill: parent
            visible: screen.cartExpanded
            orderMode: HomeLayout.orderMode
        }
        CartMini {
            anchors.fill: parent
            visible: CartPanelPrefs.collapsed && !CartPanelPrefs.hidden
            onExpand: CartPanelPrefs.expand()
            onHide: CartPanelPrefs.hide()
            onPay: if (CartControls.actions) CartControls.actions.startPayment()
        }
    }
    CartHiddenPill {
        visible: CartPanelPrefs.hidden
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        onExpand: CartPanelPrefs.expand()
        onPay: if (CartControls.actions) CartControls.actions.startPayment()
    }
}
