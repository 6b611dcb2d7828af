import QtQuick
import Velmora

// The list of an empty cart.
Column {
    objectName: "cart-empty"
    spacing: 8
    topPadding: 24
    CartGlyph { width: 48; height: 48; name: "cart"; color: AppTokens.muted; anchors.horizontalCenter: parent.horizontalCenter }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t("Cart is empty")
        color: AppTokens.ink
        font.pixelSize: 16; font.weight: Font.DemiBold
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Tr.t("Tap products from the menu to start an order")
        color: AppTokens.muted
        font.pixelSize: 13
    }
}
