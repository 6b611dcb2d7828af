import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velmora

// The salon's day board: the staff day strip, one column of appointment
// cards per staff member, the quick status actions on each card, and the
// one notice line. The notice keeps its place whether it shows or not, so
// nothing moves under a finger when one comes. The ticket, the checkout,
// the booking sheet and the walk-in sheet open over it when the board has
// one.
PosFitPage {
    id: page
    objectName: "page.AppointmentsScreen"
    title: Tr.t("salon.appointments_title")
    icon: "nav.appointments"
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    AppointmentsBoard {
        id: board
        till: SalonTill
    }
    readonly property alias board: board
    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { board.relabel() }
    }

    actions: [
        PosSecondaryButton {
            objectName: "appointments.walkIn"
            icon: "bolt"
            label: Tr.t("salon.walk_in_booking")
            onClicked: board.walkIn()
        },
        PosSecondaryButton {
            objectName: "appointments.refresh"
            width: 48
            icon: "refresh"
            label: ""
            Accessible.name: Tr.t("salon.refresh")
            onClicked: board.refresh()
        }
    ]

    Item {
        id: noticeSlot
        width: parent.width
        height: 56
        InlineNotice {
            objectName: "appointments.notice"
            visible: board.noticeText !== ""
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
            message: board.noticeText
            tone: board.noticeTone
            closable: true
            onCloseClicked: board.closeNotice()
        }
    }

    Item {
        id: stateArea
        anchors { left: parent.left; right: parent.right; top: noticeSlot.bottom; bottom: parent.bottom }

        BusyIndicator {
            objectName: "appointments.loading"
            visible: board.phase === "loading"
            running: visible
            anchors.centerIn: parent
        }

        StaffDayStrip {
            id: dayStrip
            model: board.phase === "loaded" ? board.strip : null
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 12; rightMargin: 12; topMargin: 8 }
        }

        Column {
            visible: board.phase === "error"
            anchors.centerIn: parent
            width: Math.min(parent.width, 420)
            spacing: 16
            Text {
                objectName: "appointments.error"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: board.errorText
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 16
            }
            PosPrimaryButton {
                objectName: "appointments.retry"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 48
                label: Tr.t("salon.retry")
                onClicked: board.refresh()
            }
        }

        Text {
            objectName: "appointments.empty"
            visible: board.empty
            anchors.centerIn: columns
            text: Tr.t("salon.no_appointments_today")
            color: AppTokens.inkMuted
            font.family: "Cairo"; font.pixelSize: 16
        }

        ListView {
            id: columns
            objectName: "appointments.columns"
            visible: board.phase === "loaded" && !board.empty
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: dayStrip.visible ? dayStrip.bottom : parent.top; topMargin: dayStrip.visible ? 4 : 0 }
            orientation: ListView.Horizontal
            spacing: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: board.columns
            delegate: Column {
                id: column
                required property string staffId
                required property string header
                required property var cards
                objectName: "appointments.column." + staffId
                width: 320
                height: columns.height
                spacing: 8
                Text {
                    objectName: "appointments.header." + column.staffId
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: column.header
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                }
                ListView {
                    id: cardList
                    width: parent.width
                    height: parent.height - 32
                    spacing: 10
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: column.cards
                    // Room under the last card for the new booking button.
                    footer: Item { width: 1; height: 80 }
                    delegate: AppointmentCard {
                        width: cardList.width
                        busy: board.busyId === apptId
                        idle: board.busyId === ""
                        onOpen: board.openTicket(apptId)
                        onCheckIn: board.checkIn(apptId)
                        onNoShow: board.noShow(apptId)
                        onCancelAsked: board.cancel(apptId)
                        onCheckoutAsked: board.checkout(apptId)
                    }
                }
            }
        }
    }

    PosPrimaryButton {
        objectName: "appointments.newBooking"
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 8; bottomMargin: 8 }
        height: 52
        icon: "add"
        label: Tr.t("booking.salon.new_booking")
        onClicked: board.newBooking()
    }

    // Built when first opened, each over the whole window.
    readonly property Item host: page.Window.window ? page.Window.window.contentItem : page
    Loader {
        active: board.ticket !== null
        sourceComponent: AppointmentTicketSheet {
            parent: page.host
            model: board.ticket
            Component.onCompleted: open()
        }
    }
    Loader {
        active: board.checkoutSheet !== null
        sourceComponent: AppointmentCheckoutSheet {
            parent: page.host
            model: board.checkoutSheet
            Component.onCompleted: open()
        }
    }
    Loader {
        active: board.booking !== null
        sourceComponent: SalonBookingSheet {
            parent: page.host
            model: board.booking
            Component.onCompleted: open()
        }
    }
    Loader {
        active: board.walkInSheet !== null
        sourceComponent: WalkInBookingSheet {
            parent: page.host
            model: board.walkInSheet
            Component.onCompleted: open()
        }
    }
}
