import QtQuick
import Velmora

// One product tile: the picture with its marks (stock badge at the top end,
// in-cart count at the top start, Rx below it, the controlled tag at the
// bottom start), the name in up to two lines and the price as received.
// The model's roles fill it; taps go back to the product area. A panel,
// not a Rectangle: the grid shows tiles by the dozen, and a panel's corners
// are shared (RoundedPanel).
RoundedPanel {
    id: tile
    required property int index
    required property string productId
    required property string name
    required property string price
    required property string image
    required property string imageFallback
    required property bool unavailable
    required property bool outOfStock
    required property int stockMark
    required property string stockText
    required property int inCartCount
    required property string inCartText
    required property bool controlled
    required property bool showRx
    property real textScale: 1
    signal tapped()
    signal longPressed()
    objectName: "product-tile-" + productId
    radius: 14
    color: ColorManager.cardColor
    borderWidth: 1
    borderColor: ColorManager.layoutPanelBorder
    Accessible.role: Accessible.Button
    Accessible.name: name

    MouseArea {
        anchors.fill: parent
        onClicked: tile.tapped()
        onPressAndHold: tile.longPressed()
    }
    Column {
        x: 8; y: 8
        width: tile.width - 16
        spacing: 0
        // The picture holds its marks, and the texts keep their distance by
        // their own padding: the grid makes these by the dozen, and each
        // item left out counts.
        RoundedTileImage {
            width: parent.width
            height: Math.min(parent.width * 9 / 16, tile.height * 0.45)
            cache: ImageCache
            imageUrl: tile.image
            label: tile.name
            radius: 10
            categoryKey: tile.imageFallback
            dimmed: tile.unavailable
            decodesAtSize: true
            // Most tiles show no mark: the marks are made for a tile that
            // shows one, not held hidden in every tile of the grid.
            Loader {
                anchors.fill: parent
                active: tile.stockMark !== 0 || tile.inCartCount > 0 || tile.showRx || tile.controlled
                sourceComponent: Item {
                    Rectangle {
                        objectName: "tile-stock-badge"
                        visible: tile.stockMark !== 0
                        anchors.top: parent.top; anchors.right: parent.right; anchors.margins: 4
                        radius: 6; height: badgeText.implicitHeight + 4; width: badgeText.implicitWidth + 10
                        color: tile.unavailable ? AppTokens.danger : (AppTokens.warning.a > 0 ? AppTokens.warning : "#B45309")
                        Text { id: badgeText; anchors.centerIn: parent; text: tile.stockText; color: "white"; font.bold: true; font.pixelSize: 9 * tile.textScale }
                    }
                    Rectangle {
                        id: cartBadge
                        objectName: "tile-in-cart"
                        visible: tile.inCartCount > 0
                        x: 4; y: 4
                        height: Math.max(28, countText.implicitHeight + 6); width: Math.max(28, countText.implicitWidth + 12)
                        radius: height / 2
                        color: AppTokens.accent
                        border.width: 2; border.color: ColorManager.surfaceColor
                        Text { id: countText; anchors.centerIn: parent; text: tile.inCartText; color: "white"; font.weight: Font.Black; font.pixelSize: 13 }
                    }
                    PharmacyTag {
                        visible: tile.showRx
                        x: 4; y: tile.inCartCount > 0 ? 36 : 4
                        fontSize: 9 * tile.textScale
                    }
                    PharmacyTag {
                        visible: tile.controlled
                        controlled: true
                        x: 4; anchors.bottom: parent.bottom; anchors.bottomMargin: 4
                        fontSize: 9 * tile.textScale
                    }
                }
            }
        }
        Text {
            width: parent.width
            topPadding: 6
            text: tile.name
            maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 11 * tile.textScale; lineHeight: 1.2
            font.strikeout: tile.unavailable
            color: tile.unavailable ? AppTokens.inkMuted : ColorManager.darkTextColor
        }
        Text {
            width: parent.width
            topPadding: 3
            text: tile.price
            elide: Text.ElideRight; maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 12 * tile.textScale; font.weight: Font.Medium
            color: tile.unavailable ? AppTokens.inkMuted : ColorManager.brandInk
        }
    }
}
