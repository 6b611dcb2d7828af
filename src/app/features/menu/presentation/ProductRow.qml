import QtQuick
import Velmora

// One product row of the list views: the picture (list view only), the name
// with the stock label and pharmacy marks, the price (always left to right)
// with the detail line, and the in-cart pill at the end.
Item {
    id: row
    required property int index
    required property string productId
    required property string name
    required property string price
    required property string image
    required property string imageFallback
    required property bool unavailable
    required property bool outOfStock
    required property bool low
    required property int stockMark
    required property string stockText
    required property int inCartCount
    required property string inCartText
    required property bool needsPrescription
    required property bool controlled
    required property bool showRx
    required property string detail
    property bool showPicture: true
    property real pictureSize: 48
    readonly property real textScale: Math.min(1.15, Math.max(1.0, ScreenUtil.textScale))
    readonly property color labelColor: stockMark === 1 ? AppTokens.inkMuted : stockMark === 2 ? AppTokens.danger
                                        : (AppTokens.warning.a > 0 ? AppTokens.warning : "#B45309")
    signal tapped()
    signal longPressed()
    objectName: "product-row-" + productId
    Accessible.role: Accessible.Button
    Accessible.name: [name, price, detail.trim(), stockText, needsPrescription ? "Rx" : ""].filter(function(s) { return s.length > 0 }).join(Tr.t("menu.rowLabelSeparator"))
    Accessible.ignored: false

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 3; anchors.bottomMargin: 3
        radius: 10
        color: ColorManager.cardColor
        MouseArea { anchors.fill: parent; onClicked: row.tapped(); onPressAndHold: row.longPressed() }
        Row {
            anchors.fill: parent
            anchors.leftMargin: 12; anchors.rightMargin: 12; anchors.topMargin: 6; anchors.bottomMargin: 6
            spacing: 10
            RoundedTileImage {
                cache: ImageCache
                visible: row.showPicture
                width: row.pictureSize; height: row.pictureSize
                anchors.verticalCenter: parent.verticalCenter
                imageUrl: row.image; label: row.name; radius: 8
                categoryKey: row.imageFallback; dimmed: row.unavailable
                pixelWidth: Math.round(width * Screen.devicePixelRatio); pixelHeight: Math.round(height * Screen.devicePixelRatio)
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (row.showPicture ? row.pictureSize + 10 : 0) - (pill.visible ? pill.width + 10 : 0)
                spacing: 2
                Row {
                    width: parent.width
                    spacing: 8
                    Text {
                        width: Math.min(implicitWidth, parent.width - marks.width - 8)
                        text: row.name; elide: Text.ElideRight; maximumLineCount: 1
                        font.pixelSize: 14 * row.textScale; font.weight: Font.Medium; font.strikeout: row.unavailable
                        color: row.unavailable ? AppTokens.inkMuted : ColorManager.darkTextColor
                    }
                    Row {
                        id: marks
                        spacing: 6
                        Rectangle {
                            objectName: "row-stock-label"
                            visible: row.stockText.length > 0
                            radius: 4; color: "transparent"; border.width: 1; border.color: row.labelColor
                            width: stockLabel.implicitWidth + 12; height: stockLabel.implicitHeight + 4
                            Text { id: stockLabel; anchors.centerIn: parent; text: row.stockText; color: row.labelColor; font.pixelSize: 11; font.weight: Font.Medium }
                        }
                        PharmacyTag { visible: row.controlled; controlled: true; fontSize: 11 }
                        PharmacyTag { visible: row.showRx; fontSize: 11 }
                    }
                }
                Row {
                    width: parent.width
                    Text {
                        LayoutMirroring.enabled: false
                        text: row.price; maximumLineCount: 1
                        font.pixelSize: 12 * row.textScale; font.weight: Font.Medium
                        color: row.unavailable ? AppTokens.inkMuted : ColorManager.brandInk
                    }
                    Text {
                        visible: row.detail.trim().length > 0
                        text: "  ·  " + row.detail; elide: Text.ElideRight; maximumLineCount: 1
                        font.pixelSize: 12; color: AppTokens.inkMuted
                    }
                }
            }
            Rectangle {
                id: pill
                objectName: "row-in-cart"
                visible: row.inCartCount > 0
                anchors.verticalCenter: parent.verticalCenter
                radius: 13; height: Math.max(26, pillText.implicitHeight + 6); width: Math.max(26, pillText.implicitWidth + 12)
                color: PosThemeController.isDark ? "white" : AppTokens.brand
                Text { id: pillText; anchors.centerIn: parent; text: row.inCartText; font.pixelSize: 12; font.weight: Font.Black
                       color: PosThemeController.isDark ? "#0B2265" : "white" }
            }
        }
    }
}
