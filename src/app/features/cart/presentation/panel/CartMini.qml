import QtQuick
import QtQuick.Controls
import Velmora

// The narrow column standing for the cart while its panel is collapsed.
Rectangle {
    id: mini
    objectName: "cart-mini"
    property QtObject cart: CartControls.cart
    property QtObject currency: CartControls.currency
    property bool onPaymentScreen: false
    signal expand()
    signal hide()
    signal pay()
    color: PosThemeController.isDark ? ColorManager.surfaceColor : ColorManager.bgLightColor
    Accessible.role: Accessible.Button
    Accessible.name: vm.miniAccessibleName

    CartCompactModel { id: vm; cart: mini.cart; currency: mini.currency }

    MouseArea { anchors.fill: parent; onClicked: mini.expand() }

    Column {
        anchors.top: parent.top; anchors.topMargin: 16
        width: parent.width
        spacing: 8
        CartCountIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            count: vm.lineCount
            badgeText: vm.badgeText
            popKey: vm.popKey
            framed: true
        }
        Text {
            objectName: "cart-mini-lines"
            width: parent.width - 8
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: vm.linesText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            color: PosNavColors.text
            font.pixelSize: 13; font.weight: Font.DemiBold
        }
    }

    Column {
        anchors.bottom: parent.bottom; anchors.bottomMargin: 8
        x: 8
        width: parent.width - 16
        spacing: 8
        Button {
            objectName: "cart-mini-pay"
            visible: vm.lineCount > 0 && !mini.onPaymentScreen
            width: parent.width
            height: 64
            background: Rectangle { radius: 12; color: PosThemeController.isDark ? "#34D399" : "#047857" }
            contentItem: Column {
                spacing: 2
                Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: Tr.t("sell.pay"); color: PosThemeController.isDark ? "#022C22" : "white"; font.pixelSize: 14; font.weight: Font.Bold }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "\u202A" + vm.totalText + "\u202C"
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    color: PosThemeController.isDark ? "#022C22" : "white"
                    font.pixelSize: 13; font.weight: Font.DemiBold
                }
            }
            onClicked: mini.pay()
        }
        Button {
            objectName: "cart-mini-hide"
            width: parent.width
            height: 48
            flat: true
            contentItem: Row {
                spacing: 4
                anchors.centerIn: parent
                CartGlyph { width: 18; height: 18; name: "eye_off"; color: PosNavColors.text; anchors.verticalCenter: parent.verticalCenter }
                Text { text: Tr.t("cartPanel.hide"); color: PosNavColors.text; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
            }
            onClicked: mini.hide()
        }
    }
}
