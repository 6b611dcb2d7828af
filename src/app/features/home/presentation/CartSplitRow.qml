import QtQuick
import Velmora

// The wide main screen's row: the navigation, a gap, the content pane and,
// on the sale pane, the seam and the cart slot. The cashier sizes the cart
// by dragging the seam to a snap width or the strip, double-tapping it for
// the medium width, tapping the handle, or hiding it behind the pill. It
// mirrors in right-to-left. While the pay screen shows, the seam and the
// handle are off.
Item {
    id: row
    property Component navigation
    property Component content
    property Component cart
    property real navigationWidth: 76
    property real gap: 12 * ScreenUtil.scaleWidth
    property bool showCart: true
    property bool payScreenShown: false
    // The root's cart layout; a test may give its own.
    property QtObject panelPrefs: CartPanelPrefs
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    readonly property alias split: splitModel
    readonly property bool reduceMotion: (NavFeedback ? NavFeedback.reduceMotion() : false)
    readonly property int standardMs: reduceMotion ? 0 : 180

    CartSplitModel {
        id: splitModel
        prefs: row.panelPrefs
        rowWidth: row.width
        navigationWidth: row.navigationWidth
        gap: row.gap
        textScale: ScreenUtil.textScale
        rtl: Tr.isRtl
        payScreenShown: row.payScreenShown
    }

    // The panel's target width and the width its slot shows on the way.
    readonly property real panelWidth: row.showCart ? splitModel.panelWidth : 0
    property real slotWidth: panelWidth
    property bool slotReady: false
    Component.onCompleted: slotReady = true
    Behavior on slotWidth {
        enabled: row.slotReady && !row.reduceMotion
        NumberAnimation {
            duration: splitModel.hidden ? 160 : row.standardMs
            easing.type: Easing.OutCubic
        }
    }

    Row {
        id: lane
        anchors.fill: parent
        Loader {
            width: row.navigationWidth
            height: lane.height
            sourceComponent: row.navigation
        }
        Item { width: row.gap; height: lane.height }
        Loader {
            objectName: "cart-split-content"
            width: Math.max(0, lane.width - row.navigationWidth - row.gap
                            - (row.showCart ? (splitModel.hidden ? row.gap : 24) + row.slotWidth : 0))
            height: lane.height
            sourceComponent: row.content
        }
        Item {
            visible: row.showCart && splitModel.hidden
            width: visible ? row.gap : 0
            height: lane.height
        }
        CartSeam {
            visible: row.showCart && !splitModel.hidden
            width: visible ? 24 : 0
            height: lane.height
            active: splitModel.seamEnabled
            label: splitModel.seamLabel
            valueLabel: splitModel.valueLabel
            onDragStarted: splitModel.dragStart()
            onDragMoved: (dx) => splitModel.dragUpdate(dx)
            onDragEnded: (vx) => splitModel.dragEnd(vx)
            onReset: splitModel.resetToDefault()
            onIncrease: splitModel.step(1)
            onDecrease: splitModel.step(-1)
        }
        // The slot grows or shrinks while the cart inside keeps its width,
        // held to the end edge, so it does not reflow on the way.
        Item {
            id: slot
            objectName: "cart-split-slot"
            visible: row.showCart
            width: row.showCart ? row.slotWidth : 0
            height: lane.height
            LayoutSectionPanel {
                visible: slot.width >= 1
                anchors.fill: parent
                fill: PosThemeController.isDark ? ColorManager.navyColor : ColorManager.bgLightColor
                Item {
                    width: splitModel.hidden ? splitModel.collapsedWidth : row.panelWidth
                    height: parent.height
                    anchors.right: parent.right
                    Loader {
                        anchors.fill: parent
                        active: splitModel.expanded
                        sourceComponent: row.cart
                    }
                    CartMini {
                        id: mini
                        anchors.fill: parent
                        visible: !splitModel.expanded
                        onExpand: splitModel.expand()
                        onHide: splitModel.hide()
                        onPay: if (CartControls.actions) CartControls.actions.startPayment()
                    }
                    // The strip hides its pay button on the pay screen.
                    Binding { target: mini; property: "onPaymentScreen"; value: row.payScreenShown }
                }
            }
        }
    }

    CartDragGuide {
        anchors.fill: parent
        shown: row.showCart && splitModel.dragging
        rtl: splitModel.rtl
        previewWidth: splitModel.previewWidth
        percent: splitModel.previewPercent
        snapWidths: splitModel.snapWidths
        snapAllowed: splitModel.snapAllowed
    }

    CartCollapseHandle {
        visible: row.showCart && !splitModel.hidden
        y: 96
        anchors.right: parent.right
        anchors.rightMargin: row.panelWidth + 12 - 24
        Behavior on anchors.rightMargin {
            enabled: row.slotReady && !row.reduceMotion
            NumberAnimation { duration: row.standardMs; easing.type: Easing.OutCubic }
        }
        collapsed: !splitModel.expanded
        active: splitModel.seamEnabled
        label: splitModel.handleLabel
        onToggled: splitModel.toggleCollapse()
    }

    CartHiddenPill {
        id: pill
        visible: row.showCart && splitModel.hidden
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        onExpand: splitModel.expand()
        onPay: if (CartControls.actions) CartControls.actions.startPayment()
    }
    Binding { target: pill; property: "onPaymentScreen"; value: row.payScreenShown }
}
