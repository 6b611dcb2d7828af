import QtQuick
import QtQuick.Window
import Velmora

// The floor's bookings chip: how many upcoming reservations there are (none
// shown at 0), a dot while any waits for confirmation, and a tap opens the
// list. It owns the floor view's reservations controller, which lives and
// polls as long as the view, and runs the floor's new booking
// (newBooking), asking for a table first on a floor without one.
Rectangle {
    id: chip
    readonly property QtObject reservationsTill: ReservationsTill
    readonly property alias controller: resv
    signal createTableWanted()
    objectName: "pos-reservations-badge"
    visible: resv.count > 0
    width: visible ? chipRow.implicitWidth + 24 : 0
    height: 44
    radius: 22
    color: chipArea.pressed ? AppTokens.border : "transparent"
    border.width: 1
    border.color: AppTokens.border
    Accessible.role: Accessible.Button
    Accessible.name: Tr.t("Bookings") + " " + resv.count

    ReservationsController {
        id: resv
        till: chip.reservationsTill
        onListReady: chip.showList()
        onBookingSheetWanted: chip.showBooking()
        onCreateTableWanted: chip.createTableWanted()
    }

    Row {
        id: chipRow
        anchors.centerIn: parent
        spacing: 6
        KitIcon { width: 18; height: 18; name: "restaurant"; color: AppTokens.ink; anchors.verticalCenter: parent.verticalCenter }
        Text { text: Tr.t("Bookings"); color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: "pos-reservations-count"
            text: resv.count
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
            anchors.verticalCenter: parent.verticalCenter
            LayoutMirroring.enabled: false
        }
        Rectangle {
            objectName: "pos-reservations-dot"
            visible: resv.pending > 0
            width: 8; height: 8; radius: 4
            color: AppTokens.accent
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea { id: chipArea; anchors.fill: parent; onClicked: resv.openList() }

    function newBooking(hasTables) { resv.newBooking(hasTables) }

    readonly property Item host: chip.Window.window ? chip.Window.window.contentItem : chip
    property var listSheet: null
    function showList() {
        if (listSheet) return
        listSheet = listComponent.createObject(host, {controller: resv})
        listSheet.open()
    }
    function showBooking() {
        const sheet = bookingComponent.createObject(host, {controller: resv})
        sheet.open()
    }
    Component {
        id: listComponent
        ReservationsListSheet {
            onFinished: {
                chip.listSheet = null
                chip.controller.reload()
                destroy()
            }
        }
    }
    Component {
        id: bookingComponent
        TableBookingSheet {
            onSavedBooking: chip.controller.bookingSaved()
            onFinished: destroy()
        }
    }
}
