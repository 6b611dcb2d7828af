import QtQuick
import Velmora

// The order note in the cart panel: the label and the trimmed note on a
// light accent background; a tap opens the order-note dialog. Nothing while
// the cart has no note.
Rectangle {
    id: row
    property var cart: CartControls.cart
    readonly property string note: cart ? cart.orderNote.trim() : ""
    objectName: "cart-order-note-row"

    visible: note.length > 0
    implicitWidth: 360
    implicitHeight: visible ? Math.max(48, body.implicitHeight + 16) : 0
    radius: 10
    color: Qt.rgba(ColorManager.accentColor.r, ColorManager.accentColor.g, ColorManager.accentColor.b, 0.10)
    Accessible.role: Accessible.Button
    Accessible.name: Tr.t("posOrders.orderNote") + ": " + note
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    KitIcon {
        id: icon
        anchors.left: parent.left; anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 20; height: 20
        name: "edit_note"
        color: ColorManager.accentColor
    }
    Text {
        id: body
        objectName: "cart-order-note-row-text"
        anchors.left: icon.right; anchors.leftMargin: 10
        anchors.right: edit.left; anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.StyledText
        text: "<b>" + Tr.t("posOrders.orderNote") + ": </b>" + row.note.replace(/&/g, "&amp;").replace(/</g, "&lt;")
        maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight
        color: AppTokens.ink
        font.family: "Cairo"; font.pixelSize: 14
    }
    KitIcon {
        id: edit
        anchors.right: parent.right; anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 18; height: 18
        name: "edit_note"
        color: AppTokens.inkMuted
    }
    MouseArea { anchors.fill: parent; onClicked: CartSheets.openOrderNote() }
}
