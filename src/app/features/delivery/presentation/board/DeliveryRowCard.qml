import QtQuick
import Velmora

// One delivery on the board: its order, status and time, the drop-off,
// contact and driver, the total with its cash-on-delivery state, the
// awaiting-payment badge, the pickup code and, for a delivery still open to
// a driver, "Assign driver".
Rectangle {
    id: card
    property var row
    signal assignTapped()
    objectName: "delivery.card." + row.uuid
    implicitHeight: body.implicitHeight + 24
    radius: 14
    color: ColorManager.cardColor
    border.width: 1
    border.color: AppTokens.border
    readonly property color muted: AppTokens.inkMuted

    Column {
        id: body
        x: 12; y: 12
        width: parent.width - 24
        spacing: 8
        Item {
            width: parent.width
            height: Math.max(orderText.implicitHeight, statusChip.implicitHeight)
            Row {
                spacing: 8
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    id: orderText
                    text: card.row.orderLine
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                    anchors.verticalCenter: parent.verticalCenter
                }
                DeliveryStatusChip {
                    id: statusChip
                    objectName: card.objectName + ".status"
                    label: card.row.statusLabel
                    role: card.row.statusRole
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.row.when
                color: card.muted
                font.family: "Cairo"; font.pixelSize: 12
            }
        }
        Item {
            width: parent.width
            height: Math.max(left.implicitHeight, right.implicitHeight)
            Column {
                id: left
                anchors.left: parent.left
                width: parent.width - right.width - 12
                spacing: 4
                Row {
                    visible: card.row.address.length > 0
                    spacing: 6
                    width: parent.width
                    KitIcon { width: 16; height: 16; name: "home"; color: card.muted }
                    Text {
                        width: parent.width - 22
                        text: card.row.address
                        maximumLineCount: 2; elide: Text.ElideRight; wrapMode: Text.Wrap
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                }
                Row {
                    visible: card.row.contact.length > 0
                    anchors.left: parent.left
                    spacing: 6
                    KitIcon { width: 16; height: 16; name: "people"; color: card.muted }
                    Text { text: card.row.contact; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 13 }
                }
                Row {
                    anchors.left: parent.left
                    spacing: 6
                    KitIcon { width: 16; height: 16; name: "delivery"; color: card.muted }
                    Text {
                        objectName: card.objectName + ".driver"
                        text: card.row.driverLine
                        color: card.row.noDriver ? ColorManager.accentColor : AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                }
                Text {
                    visible: card.row.failureLine.length > 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: card.row.failureLine
                    color: "#FF6666"
                    font.family: "Cairo"; font.pixelSize: 12
                }
            }
            Column {
                id: right
                anchors.right: parent.right
                width: Math.min(parent.width * 0.45, Math.max(totalText.implicitWidth, codRow.implicitWidth,
                                                              badge.implicitWidth, pickup.implicitWidth, assignButton.implicitWidth))
                spacing: 6
                Text {
                    id: totalText
                    anchors.right: parent.right
                    text: card.row.total
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                }
                Row {
                    id: codRow
                    visible: card.row.cod
                    anchors.right: parent.right
                    Text { text: Tr.t("delivery.cod") + " · "; color: card.muted; font.family: "Cairo"; font.pixelSize: 12 }
                    Text {
                        text: card.row.codCollected ? Tr.t("delivery.codCollected") : Tr.t("delivery.codNotCollected")
                        color: card.row.codCollected ? "#00CC66" : ColorManager.accentColor
                        font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Bold
                    }
                }
                Rectangle {
                    id: badge
                    objectName: card.objectName + ".notPaid"
                    visible: card.row.awaitingPayment
                    anchors.right: parent.right
                    implicitWidth: badgeText.implicitWidth + 16
                    width: implicitWidth
                    height: 24
                    radius: 12
                    color: ColorManager.isDark ? "#450A0A" : "#FEE2E2"
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: Tr.t("orderBadge.notPaid")
                        color: ColorManager.isDark ? "#FCA5A5" : "#B91C1C"
                        font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Black
                    }
                }
                Text {
                    id: pickup
                    visible: card.row.pickupLine.length > 0
                    anchors.right: parent.right
                    text: card.row.pickupLine
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 12
                }
                // Made only for a delivery still open to a driver: a page of
                // cards is made at once, and most of them are taken.
                Loader {
                    id: assignButton
                    active: card.row.assignable
                    visible: active
                    anchors.right: parent.right
                    sourceComponent: AppButton {
                        objectName: card.objectName + ".assign"
                        variant: "outline"
                        size: "sm"
                        icon: "person_add"
                        label: Tr.t("delivery.assignDriver")
                        onClicked: card.assignTapped()
                    }
                }
            }
        }
    }
}
