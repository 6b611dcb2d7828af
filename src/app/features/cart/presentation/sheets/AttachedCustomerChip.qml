import QtQuick
import QtQuick.Controls
import Velmora

// The customer on the cart: avatar, name and points balance, the pinned
// note, the points this order will earn, and a remove button. A tap
// elsewhere opens the attach sheet again. Nothing while no customer is on.
Rectangle {
    id: chip
    property var cart: CartControls.cart
    objectName: "cart-customer-chip"

    AttachedCustomerChipModel { id: m; cart: chip.cart }

    visible: m.shown
    implicitWidth: 360
    implicitHeight: visible ? body.implicitHeight + 16 : 0
    radius: 12
    color: Qt.rgba(AppTokens.brand.r, AppTokens.brand.g, AppTokens.brand.b, 0.06)
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    MouseArea { anchors.fill: parent; onClicked: CartSheets.openAttachCustomer() }
    Rectangle {
        id: avatar
        anchors.left: parent.left; anchors.leftMargin: 10
        y: 8
        width: 36; height: 36; radius: 18
        color: m.avatarColor.length ? m.avatarColor : VoDialogKit.colors.field
        Text {
            anchors.centerIn: parent
            text: m.initials.length ? m.initials : m.name.charAt(0).toUpperCase()
            color: m.avatarTextColor.length ? m.avatarTextColor : AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
        }
    }
    Column {
        id: body
        anchors.left: avatar.right; anchors.leftMargin: 10
        anchors.right: removeButton.left; anchors.rightMargin: 6
        y: 8
        spacing: 4
        Text {
            objectName: "cart-customer-chip-name"
            width: parent.width; horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            text: m.name + " · " + m.balance + " " + Tr.t("pts")
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
        }
        Rectangle {
            objectName: "cart-customer-chip-note"
            visible: m.pinnedNote.length > 0
            width: parent.width
            height: noteText.implicitHeight + 10
            radius: 8
            color: "#FEF3C7"
            Accessible.name: Tr.t("customerNote.pinned") + ": " + m.pinnedNote
            Text {
                id: noteText
                anchors.left: parent.left; anchors.right: parent.right; anchors.margins: 8
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignLeft
                text: m.pinnedNote
                maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight
                color: "#92400E"
                font.family: "Cairo"; font.pixelSize: 13
            }
        }
        Text {
            objectName: "cart-customer-chip-earn"
            visible: m.willEarn > 0
            text: Tr.t("offers.willEarn", [String(m.willEarn)])
            color: AppTokens.success
            font.family: "Cairo"; font.pixelSize: 12
        }
    }
    Item {
        id: removeButton
        objectName: "cart-customer-remove"
        anchors.right: parent.right
        y: 4
        width: 44; height: 44
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("Remove customer")
        ToolTip.text: Tr.t("Remove customer")
        KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "close"; color: "#DC2626" }
        MouseArea { anchors.fill: parent; onClicked: m.remove() }
    }
}
