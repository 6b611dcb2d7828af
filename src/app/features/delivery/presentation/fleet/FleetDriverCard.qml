import QtQuick
import QtQuick.Controls
import Velmora

// One driver: availability, name, phone, vehicle and marks, and its menu
// (a spinner in its place while this driver's change runs).
Rectangle {
    id: card
    property QtObject vm: null
    required property int driverId
    required property string name
    required property string phone
    required property string vehicle
    required property string onTheRoad
    required property bool active
    required property bool mustChangePassword
    required property string availability
    required property bool busy
    objectName: "fleet.driver." + driverId
    height: Math.max(64, body.implicitHeight + 20)
    radius: 12
    color: AppTokens.surface
    border.width: 1
    border.color: ColorManager.layoutPanelBorder

    AvailabilityDot {
        id: dot
        objectName: "fleet.driver." + card.driverId + ".dot"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        availability: card.availability
    }
    Column {
        id: body
        anchors.left: dot.right
        anchors.leftMargin: 12
        anchors.right: end.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "fleet.driver." + card.driverId + ".name"
            width: parent.width
            text: card.name
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
        }
        Flow {
            width: parent.width
            spacing: 12
            Text {
                text: "\u2066" + card.phone + "\u2069"
                color: ColorManager.mutedOr("#475569")
                font.family: "Cairo"; font.pixelSize: 12
            }
            Text {
                objectName: "fleet.driver." + card.driverId + ".vehicle"
                text: card.vehicle
                color: ColorManager.mutedOr("#475569")
                font.family: "Cairo"; font.pixelSize: 12
            }
            Text {
                visible: card.onTheRoad.length > 0
                text: card.onTheRoad
                color: ColorManager.mutedOr("#475569")
                font.family: "Cairo"; font.pixelSize: 12
            }
            Text {
                objectName: "fleet.driver." + card.driverId + ".deactivated"
                visible: !card.active
                text: Tr.t("delivery.fleet.deactivated")
                color: "#FF6666"
                font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.DemiBold
            }
            Text {
                objectName: "fleet.driver." + card.driverId + ".mustChange"
                visible: card.mustChangePassword
                text: Tr.t("delivery.fleet.mustChangePassword")
                color: ColorManager.accentColor
                font.family: "Cairo"; font.pixelSize: 12
            }
        }
    }
    Item {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 48; height: 48
        BusyIndicator {
            objectName: "fleet.driver." + card.driverId + ".busy"
            anchors.centerIn: parent
            width: 28; height: 28
            visible: card.busy
            running: visible
        }
        Rectangle {
            objectName: "fleet.driver." + card.driverId + ".menu"
            visible: !card.busy
            anchors.fill: parent
            radius: 24
            color: "transparent"
            Text {
                anchors.centerIn: parent
                text: "\u22EE"
                color: AppTokens.ink
                font.pixelSize: 24; font.bold: true
            }
            MouseArea { anchors.fill: parent; onClicked: menu.open() }
            Menu {
                id: menu
                y: parent.height
                MenuItem {
                    objectName: "fleet.menu.edit"
                    text: Tr.t("delivery.fleet.editDriver")
                    onTriggered: card.vm.editDriver(card.driverId)
                }
                MenuItem {
                    objectName: "fleet.menu.reset"
                    text: Tr.t("delivery.fleet.resetPassword")
                    onTriggered: card.vm.resetPassword(card.driverId)
                }
                MenuItem {
                    objectName: card.active ? "fleet.menu.deactivate" : "fleet.menu.reactivate"
                    text: Tr.t(card.active ? "delivery.fleet.deactivate" : "delivery.fleet.reactivate")
                    onTriggered: card.active ? card.vm.deactivateDriver(card.driverId) : card.vm.reactivateDriver(card.driverId)
                }
            }
        }
    }
}
