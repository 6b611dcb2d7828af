import QtQuick
import Velmora

// The cart's delivery drop-off: the address (or what is missing), the
// contact, how it is paid and the fee. A tap opens the delivery dialog.
Rectangle {
    id: cardView
    property var cart: CartControls.cart
    objectName: "delivery-address-card"

    DeliveryCardModel { id: view; cart: cardView.cart }

    implicitWidth: 360
    implicitHeight: Math.max(64, lines.implicitHeight + 20)
    radius: 12
    color: view.complete ? Qt.rgba(PosNavColors.text.r, PosNavColors.text.g, PosNavColors.text.b, 0.06) : "#FFF3CD"
    Accessible.role: Accessible.Button
    Accessible.name: view.title
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    KitIcon {
        id: pin
        anchors.left: parent.left; anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 24; height: 24
        name: "store"
        color: view.complete ? ColorManager.blueMainColor : "#7A5A00"
    }
    Column {
        id: lines
        anchors.left: pin.right; anchors.leftMargin: 12
        anchors.right: edit.left; anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width; horizontalAlignment: Text.AlignLeft
            text: view.title
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
        }
        Text {
            objectName: "delivery-address-card-address"
            width: parent.width; horizontalAlignment: Text.AlignLeft
            text: view.addressLine
            maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight
            color: view.complete ? AppTokens.ink : "#7A5A00"
            font.family: "Cairo"; font.pixelSize: 13
        }
        Text {
            objectName: "delivery-address-card-contact"
            visible: view.contactLine.length > 0
            width: parent.width; horizontalAlignment: Text.AlignLeft
            text: "\u2066" + view.contactLine + "\u2069"
            color: AppTokens.inkMuted
            font.family: "Cairo"; font.pixelSize: 13
        }
        Text {
            objectName: "delivery-address-card-payment"
            width: parent.width; horizontalAlignment: Text.AlignLeft
            text: view.paymentLine
            color: view.codDelivery ? ColorManager.accentColor : "#00CC66"
            font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold
        }
        Text {
            objectName: "delivery-address-card-fee"
            visible: view.feeLine.length > 0
            width: parent.width; horizontalAlignment: Text.AlignLeft
            text: view.feeLine
            color: AppTokens.inkMuted
            font.family: "Cairo"; font.pixelSize: 13
        }
    }
    KitIcon {
        id: edit
        anchors.right: parent.right; anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 20; height: 20
        name: "edit_note"
        color: AppTokens.inkMuted
    }
    MouseArea { anchors.fill: parent; onClicked: CartSheets.openDeliveryAddress() }
}
