import QtQuick
import QtQuick.Controls
import Velmora

// The "more" button of the cart header and its menu.
Item {
    id: more
    signal orderNote()
    signal discount()
    signal hold()
    signal clear()
    implicitWidth: 44
    implicitHeight: 44

    ToolButton {
        objectName: "cart-more"
        anchors.fill: parent
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("cartPanel.more")
        contentItem: CartGlyph { name: "more_horiz"; strokeWidth: 3; color: PosNavColors.text }
        onClicked: {
            if (!more.menu) more.menu = moreMenu.createObject(more)
            more.menu.visible ? more.menu.close() : more.menu.open()
        }
    }
    // The menu is made on the first tap and kept: most carts never open it.
    property Menu menu: null
    Component {
        id: moreMenu
        Menu {
            objectName: "cart-more-menu"
            y: more.height
            x: Tr.isRtl ? 0 : more.width - width
            component MoreItem: MenuItem {
                id: mi
                property string glyph
                property color tint: AppTokens.ink
                implicitWidth: 220
                implicitHeight: 48
                contentItem: Row {
                    spacing: 10
                    CartGlyph { width: 20; height: 20; name: mi.glyph; color: mi.tint; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: mi.text; color: mi.tint; font.pixelSize: 14; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            MoreItem { objectName: "cart-more-note"; text: Tr.t("cartPanel.orderNote"); glyph: "note"; onTriggered: more.orderNote() }
            MoreItem { objectName: "cart-more-discount"; text: Tr.t("sell.discount"); glyph: "offer"; onTriggered: more.discount() }
            MoreItem { objectName: "cart-more-hold"; text: Tr.t("hold.action"); glyph: "pause"; onTriggered: more.hold() }
            MenuSeparator {}
            MoreItem {
                objectName: "cart-more-clear"
                text: Tr.t("cartPanel.clearCart")
                glyph: "delete"
                tint: PosThemeController.isDark ? "#F87171" : "#B91C1C"
                onTriggered: more.clear()
            }
        }
    }
}
