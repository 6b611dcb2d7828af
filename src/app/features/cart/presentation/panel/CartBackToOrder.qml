import QtQuick
import QtQuick.Controls
import Velmora

// Closes the pay screen and goes back to the sale.
Button {
    id: back
    objectName: "cart-back-to-order"
    implicitHeight: 52
    background: Rectangle { radius: 12; color: "transparent"; border.width: 1.5; border.color: PosNavColors.text }
    contentItem: Item {
        implicitHeight: 28
        Row {
            anchors.centerIn: parent
            spacing: 8
            CartGlyph { width: 22; height: 22; name: "arrow_back"; mirrored: Tr.isRtl; color: PosNavColors.text; anchors.verticalCenter: parent.verticalCenter }
            Text { text: Tr.t("sell.backToOrder"); color: PosNavColors.text; font.pixelSize: 16; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
            KeyHintChip { keyboard: KeyboardPresence; label: "Esc"; plainSurface: false; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
