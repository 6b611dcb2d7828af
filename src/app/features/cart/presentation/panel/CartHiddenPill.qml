import QtQuick
import Velmora

// The floating pill standing for the cart while its panel is hidden.
Rectangle {
    id: pill
    objectName: "cart-pill"
    property QtObject cart: CartControls.cart
    property QtObject currency: CartControls.currency
    property bool onPaymentScreen: false
    signal expand()
    signal pay()
    height: 56
    width: row.implicitWidth
    radius: 28
    color: PosThemeController.isDark ? ColorManager.surfaceColor : "white"
    border.color: AppTokens.border
    clip: true

    CartCompactModel { id: vm; cart: pill.cart; currency: pill.currency }

    // Slides in from the end side.
    property real t: (NavFeedback ? NavFeedback.reduceMotion() : false) ? 1 : 0
    opacity: t
    transform: Translate { x: 24 * (1 - pill.t) * (Tr.isRtl ? -1 : 1) }
    NumberAnimation on t { running: !(NavFeedback ? NavFeedback.reduceMotion() : false); from: 0; to: 1; duration: 160; easing.type: Easing.OutCubic }

    Row {
        id: row
        height: parent.height
        Item {
            objectName: "cart-pill-restore"
            width: restoreRow.implicitWidth + 28
            height: parent.height
            Accessible.role: Accessible.Button
            Accessible.name: vm.pillAccessibleName
            Row {
                id: restoreRow
                anchors.centerIn: parent
                spacing: 6
                CartChevron { pointsLeft: !Tr.isRtl; anchors.verticalCenter: parent.verticalCenter }
                CartCountIcon { count: vm.lineCount; badgeText: vm.badgeText; popKey: vm.popKey; anchors.verticalCenter: parent.verticalCenter }
            }
            MouseArea { anchors.fill: parent; onClicked: pill.expand() }
        }
        Rectangle {
            objectName: "cart-pill-pay"
            visible: vm.lineCount > 0 && !pill.onPaymentScreen
            width: visible ? payText.implicitWidth + 32 : 0
            height: parent.height
            color: PosThemeController.isDark ? "#34D399" : "#047857"
            Text {
                id: payText
                anchors.centerIn: parent
                textFormat: Text.StyledText
                text: Tr.t("sell.pay") + " · <b>\u202A" + vm.totalText + "\u202C</b>"
                color: PosThemeController.isDark ? "#022C22" : "white"
                font.pixelSize: 15
            }
            MouseArea { anchors.fill: parent; onClicked: pill.pay() }
        }
    }
}
