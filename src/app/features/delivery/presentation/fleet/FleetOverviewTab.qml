import QtQuick
import QtQuick.Controls
import Velmora

// The fleet's figures for the range as the back end counts them, the
// delivery switch, and a line per driver that opens the driver's ledger.
// The last figures stay on screen while they reload.
Item {
    id: tab
    property QtObject vm: null
    readonly property color muted: ColorManager.mutedOr("#475569")

    BusyIndicator {
        objectName: "fleet.overview.loading"
        anchors.centerIn: parent
        visible: !!tab.vm && tab.vm.overviewPhase === "loading"
        running: visible
    }
    ReportMessage {
        objectName: "fleet.overview.message"
        anchors.fill: parent
        visible: !!tab.vm && tab.vm.overviewPhase === "failure"
        message: tab.vm ? tab.vm.overviewMessage : ""
        retryable: true
        onRetry: tab.vm.reloadOverview()
    }

    AppPullToRefresh {
        id: pull
        anchors.fill: parent
        visible: !!tab.vm && tab.vm.overviewPhase === "figures"
        flickable: scroll
        onRefresh: { tab.vm.reloadOverview(); pull.done() }
        Flickable {
            id: scroll
            objectName: "fleet.overview.scroll"
            anchors.fill: parent
            contentHeight: content.implicitHeight + 16
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            Column {
                id: content
                width: scroll.width
                spacing: 12

                Item {
                    id: header
                    width: parent.width
                    height: Math.max(48, switchArea.implicitHeight)
                    Column {
                        id: switchArea
                        objectName: "fleet.switchArea"
                        anchors.left: parent.left
                        anchors.right: headerButtons.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: "fleet.lockedLine"
                            visible: !!tab.vm && tab.vm.switchCase === "locked"
                            width: parent.width
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            text: tab.vm ? tab.vm.lockedLine : ""
                            color: tab.muted
                            font.family: "Cairo"; font.pixelSize: 12
                        }
                        Row {
                            visible: !!tab.vm && tab.vm.switchCase === "switch"
                            spacing: 8
                            Switch {
                                id: deliverySwitch
                                objectName: "fleet.deliverySwitch"
                                anchors.verticalCenter: parent.verticalCenter
                                checked: !!tab.vm && tab.vm.deliveryEnabled
                                enabled: !!tab.vm && !tab.vm.toggling
                                // The switch shows what the back end last said;
                                // a move only asks for the change.
                                onToggled: {
                                    const wanted = checked
                                    checked = Qt.binding(() => !!tab.vm && tab.vm.deliveryEnabled)
                                    tab.vm.toggleDelivery(wanted)
                                }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Tr.t("delivery.fleet.deliverySwitch")
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                            }
                        }
                        Text {
                            objectName: "fleet.offHint"
                            visible: !!tab.vm && tab.vm.switchCase !== "locked" && !tab.vm.deliveryEnabled
                            width: parent.width
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("delivery.fleet.deliveryOffHint")
                            color: "#FF6666"
                            font.family: "Cairo"; font.pixelSize: 12
                        }
                    }
                    Row {
                        id: headerButtons
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        AppButton {
                            objectName: "fleet.range"
                            variant: "text"
                            size: "sm"
                            icon: "schedule"
                            label: tab.vm ? tab.vm.rangeText : ""
                            onClicked: picker.openWith(tab.vm.pickerFrom(), tab.vm.pickerTo())
                        }
                        AppButton {
                            objectName: "fleet.refresh"
                            variant: "outline"
                            size: "sm"
                            icon: "refresh"
                            label: Tr.t("delivery.refresh")
                            onClicked: tab.vm.reloadOverview()
                        }
                    }
                }

                Repeater {
                    model: tab.vm ? [
                        { title: "delivery.fleet.drivers", tiles: tab.vm.driverTiles, name: "drivers" },
                        { title: "delivery.tab.delivery", tiles: tab.vm.deliveryTiles, name: "delivery" },
                        { title: "delivery.fleet.money", tiles: tab.vm.moneyTiles, name: "money" },
                        { title: "delivery.fleet.profit", tiles: tab.vm.profitTiles, name: "profit" }
                    ] : []
                    Column {
                        id: section
                        required property var modelData
                        width: content.width
                        spacing: 6
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t(section.modelData.title)
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                        }
                        Flow {
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: section.modelData.tiles
                                FigureTile {
                                    id: tile
                                    required label
                                    required emphasize
                                    required property real figure
                                    required property bool money
                                    required property bool colorBySign
                                    required property string tone
                                    required property int index
                                    objectName: "fleet.tile." + section.modelData.name + "." + index
                                    width: Math.max(140, Math.min(220, (content.width - 32) / 5))
                                    Item {
                                        implicitWidth: tile.money ? amount.implicitWidth : count.implicitWidth
                                        implicitHeight: tile.money ? amount.implicitHeight : count.implicitHeight
                                        MinorMoneyText {
                                            id: amount
                                            objectName: tile.objectName + ".amount"
                                            visible: tile.money
                                            amountMinor: tile.figure
                                            currency: tab.vm ? tab.vm.overviewCurrency : "SAR"
                                            colorBySign: tile.colorBySign
                                        }
                                        Text {
                                            id: count
                                            objectName: tile.objectName + ".count"
                                            visible: !tile.money
                                            text: tile.figure
                                            color: tile.tone === "online" ? "#00CC66"
                                                 : tile.tone === "accent" ? ColorManager.accentColor
                                                 : ColorManager.darkTextColor
                                            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Medium
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("delivery.fleet.perDriver")
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                }
                ReportMessage {
                    objectName: "fleet.perDriver.empty"
                    visible: !!tab.vm && tab.vm.perDriver.count === 0
                    width: parent.width
                    height: visible ? 96 : 0
                    message: Tr.t("delivery.fleet.noDrivers")
                }
                Rectangle {
                    id: table
                    visible: !!tab.vm && tab.vm.perDriver.count > 0
                    width: parent.width
                    height: visible ? tableColumn.implicitHeight + 12 : 0
                    radius: 12
                    color: AppTokens.surface
                    border.width: 1
                    border.color: ColorManager.layoutPanelBorder
                    clip: true
                    readonly property real firstWidth: 200
                    readonly property real numberWidth: 120
                    readonly property real rowWidth: firstWidth + 8 * numberWidth
                    Flickable {
                        id: sideways
                        objectName: "fleet.perDriver.scroll"
                        anchors.fill: parent
                        anchors.margins: 6
                        contentWidth: Math.max(width, table.rowWidth)
                        contentHeight: height
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        Column {
                            id: tableColumn
                            width: sideways.contentWidth
                            Row {
                                height: 36
                                Repeater {
                                    model: ["delivery.driver", "delivery.fleet.onTheRoad", "delivery.cod.owed",
                                            "delivery.cod.handedIn", "delivery.cod.outstanding",
                                            "delivery.fleet.deliveredTrips", "delivery.profit.fees",
                                            "delivery.profit.driverEarnings", "delivery.profit.net"]
                                    Text {
                                        required property var modelData
                                        required property int index
                                        width: index === 0 ? table.firstWidth : table.numberWidth
                                        height: 36
                                        verticalAlignment: Text.AlignVCenter
                                        horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignRight
                                        elide: Text.ElideRight
                                        text: Tr.t(modelData)
                                        color: tab.muted
                                        font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Medium
                                    }
                                }
                            }
                            Repeater {
                                model: tab.vm ? tab.vm.perDriver : null
                                Rectangle {
                                    id: line
                                    required property int index
                                    required property int driverId
                                    required property string driverName
                                    required property string title
                                    required property bool active
                                    required property string availability
                                    required property int activeDeliveries
                                    required property real owed
                                    required property real handedIn
                                    required property real outstanding
                                    required property int deliveries
                                    required property real fees
                                    required property real earnings
                                    required property real net
                                    objectName: "fleet.row." + index
                                    width: tableColumn.width
                                    height: 44
                                    color: rowTap.pressed ? Qt.rgba(0, 0, 0, 0.04) : "transparent"
                                    Rectangle { width: parent.width; height: 1; color: ColorManager.layoutPanelBorder }
                                    Row {
                                        anchors.verticalCenter: parent.verticalCenter
                                        Item {
                                            width: table.firstWidth
                                            height: 40
                                            Row {
                                                anchors.verticalCenter: parent.verticalCenter
                                                spacing: 6
                                                AvailabilityDot {
                                                    objectName: "fleet.row." + line.index + ".dot"
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    availability: line.availability
                                                }
                                                Text {
                                                    objectName: "fleet.row." + line.index + ".title"
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    width: Math.min(implicitWidth, table.firstWidth - 24 - (gone.visible ? gone.implicitWidth + 6 : 0))
                                                    elide: Text.ElideRight
                                                    text: line.title
                                                    color: ColorManager.darkTextColor
                                                    font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Medium
                                                }
                                                Text {
                                                    id: gone
                                                    objectName: "fleet.row." + line.index + ".deactivated"
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    visible: !line.active
                                                    text: "(" + Tr.t("delivery.fleet.deactivated") + ")"
                                                    color: tab.muted
                                                    font.family: "Cairo"; font.pixelSize: 11
                                                }
                                            }
                                        }
                                        Text {
                                            width: table.numberWidth
                                            horizontalAlignment: Text.AlignRight
                                            text: line.activeDeliveries
                                            color: ColorManager.darkTextColor
                                            font.family: "Cairo"; font.pixelSize: 13
                                        }
                                        MinorMoneyText { width: table.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.owed; currency: tab.vm.overviewCurrency }
                                        MinorMoneyText { width: table.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.handedIn; currency: tab.vm.overviewCurrency }
                                        MinorMoneyText { objectName: "fleet.row." + line.index + ".outstanding"; width: table.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.outstanding; currency: tab.vm.overviewCurrency; colorBySign: true }
                                        Text {
                                            width: table.numberWidth
                                            horizontalAlignment: Text.AlignRight
                                            text: line.deliveries
                                            color: ColorManager.darkTextColor
                                            font.family: "Cairo"; font.pixelSize: 13
                                        }
                                        MinorMoneyText { width: table.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.fees; currency: tab.vm.overviewCurrency }
                                        MinorMoneyText { width: table.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.earnings; currency: tab.vm.overviewCurrency }
                                        MinorMoneyText { width: table.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.net; currency: tab.vm.overviewCurrency }
                                    }
                                    MouseArea {
                                        id: rowTap
                                        anchors.fill: parent
                                        onClicked: if (AppRouter) AppRouter.pushPage("/delivery/cod/ledger",
                                                                                    { driverId: line.driverId, driverName: line.driverName, handIn: null })
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    PosDateRangePicker {
        id: picker
        earliest: tab.vm ? tab.vm.earliestDay() : new Date(2024, 0, 1)
        latest: tab.vm ? tab.vm.latestDay() : new Date()
        onPicked: (from, to) => tab.vm.pickRange(from, to)
    }
}
