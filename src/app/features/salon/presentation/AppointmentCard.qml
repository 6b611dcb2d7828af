import QtQuick
import Velmora

// One appointment on the board: its times and status, the client, the
// services, a home visit's address, and the actions its status allows. A
// tap outside the buttons opens the appointment.
Rectangle {
    id: card
    required property string apptId
    required property string timeRange
    required property string customer
    required property string services
    required property string statusLabel
    required property string badge
    required property bool homeVisit
    required property string homeText
    required property bool canCheckIn
    required property bool canNoShow
    required property bool canCheckout
    required property bool canCancel
    property bool busy: false
    property bool idle: true
    signal open()
    signal checkIn()
    signal noShow()
    signal cancelAsked()
    signal checkoutAsked()

    objectName: "appointment.card." + apptId
    height: content.implicitHeight + 24
    radius: 12
    color: AppTokens.surface
    border.width: 1
    border.color: AppTokens.border
    opacity: busy ? 0.6 : 1

    MouseArea {
        objectName: "appointments.open." + card.apptId
        anchors.fill: parent
        onClicked: card.open()
    }

    Column {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 6
        Item {
            width: parent.width
            height: Math.max(timeText.implicitHeight, statusBadge.implicitHeight)
            Text {
                id: timeText
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: card.timeRange
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
            }
            AppBadge {
                id: statusBadge
                objectName: "appointment.status." + card.apptId
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                label: card.statusLabel
                variant: card.badge
            }
        }
        Text {
            width: parent.width
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            text: card.customer
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
        }
        Text {
            objectName: "appointment.services." + card.apptId
            visible: card.services !== ""
            width: parent.width
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            text: card.services
            color: AppTokens.inkMuted
            font.family: "Cairo"; font.pixelSize: 13
        }
        Row {
            visible: card.homeVisit
            width: parent.width
            spacing: 6
            KitIcon { width: 16; height: 16; name: "home"; color: AppTokens.brand }
            Text {
                width: parent.width - 22
                horizontalAlignment: Text.AlignLeft
                text: card.homeText
                color: AppTokens.brand
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: "Cairo"; font.pixelSize: 12
            }
        }
        Flow {
            visible: card.canCheckIn || card.canNoShow || card.canCheckout || card.canCancel
            width: parent.width
            spacing: 8
            PosPrimaryButton {
                objectName: "appointment.checkout." + card.apptId
                visible: card.canCheckout
                height: 48
                label: Tr.t("salon.checkout")
                hasAction: card.idle
                onClicked: card.checkoutAsked()
            }
            PosSecondaryButton {
                objectName: "appointment.checkIn." + card.apptId
                visible: card.canCheckIn
                label: Tr.t("salon.check_in")
                hasAction: card.idle
                onClicked: card.checkIn()
            }
            PosSecondaryButton {
                objectName: "appointment.noShow." + card.apptId
                visible: card.canNoShow
                label: Tr.t("salon.no_show_action")
                hasAction: card.idle
                onClicked: card.noShow()
            }
            PosSecondaryButton {
                objectName: "appointment.cancel." + card.apptId
                visible: card.canCancel
                label: Tr.t("salon.cancel_action")
                hasAction: card.idle
                onClicked: card.cancelAsked()
            }
        }
    }
}
