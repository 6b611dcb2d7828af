import QtQuick
import QtQuick.Controls
import Velmora

// Daily delivery profit over a range: the range's five figures, then one
// line per day. Every figure is the back end's.
PosFitPage {
    id: page
    objectName: "page.DeliveryProfitPage"
    title: Tr.t("delivery.profit.title")
    icon: "delivery"
    canPop: AppRouter ? AppRouter.canPop() : false
    onBackRequested: if (AppRouter && AppRouter.canPop()) AppRouter.pop()
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    DeliveryProfitModel {
        id: vm
        till: DeliveryTill
    }
    readonly property alias vm: vm
    readonly property color muted: ColorManager.mutedOr("#475569")

    actions: [
        AppButton {
            objectName: "profit.range"
            variant: "text"
            size: "sm"
            icon: "schedule"
            label: vm.rangeText
            onClicked: picker.openWith(vm.pickerFrom(), vm.pickerTo())
        },
        AppButton {
            objectName: "profit.refresh"
            variant: "outline"
            size: "sm"
            icon: "refresh"
            label: Tr.t("delivery.refresh")
            onClicked: vm.refresh()
        }
    ]

    Flow {
        id: tiles
        width: parent.width
        spacing: 8
        FigureTile {
            label: Tr.t("delivery.profit.deliveries")
            Text {
                objectName: "profit.deliveries"
                text: vm.deliveries
                color: ColorManager.darkTextColor
                font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Medium
            }
        }
        FigureTile {
            label: Tr.t("delivery.profit.fees")
            MinorMoneyText { objectName: "profit.fees"; amountMinor: vm.fees; currency: vm.currency }
        }
        FigureTile {
            label: Tr.t("delivery.profit.driverEarnings")
            MinorMoneyText { objectName: "profit.earnings"; amountMinor: vm.earnings; currency: vm.currency }
        }
        FigureTile {
            label: Tr.t("delivery.profit.driverEarningsPaid")
            MinorMoneyText { objectName: "profit.paid"; amountMinor: vm.paid; currency: vm.currency }
        }
        FigureTile {
            emphasize: true
            label: Tr.t("delivery.profit.net")
            MinorMoneyText { objectName: "profit.net"; amountMinor: vm.net; currency: vm.currency }
        }
    }

    Rectangle {
        id: body
        anchors.top: tiles.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        radius: 12
        color: "white"
        border.width: 1
        border.color: ColorManager.layoutPanelBorder
        clip: true
        readonly property real numberWidth: Math.min(170, (width - 24) / 7)
        readonly property real firstWidth: width - 24 - 5 * numberWidth

        BusyIndicator {
            objectName: "profit.loading"
            anchors.centerIn: parent
            visible: vm.phase === "loading"
            running: visible
        }
        ReportMessage {
            objectName: "profit.message"
            anchors.fill: parent
            visible: vm.phase === "failure" || vm.phase === "empty"
            message: vm.message
            retryable: vm.phase === "failure"
            onRetry: vm.refresh()
        }
        Row {
            id: heading
            visible: vm.phase === "list"
            x: 12; y: 10
            readonly property real tallest: {
                let h = 32
                for (let i = 0; i < children.length; ++i) h = Math.max(h, children[i].implicitHeight || 0)
                return h
            }
            Repeater {
                model: ["delivery.cod.day", "delivery.profit.deliveries", "delivery.profit.fees",
                        "delivery.profit.driverEarnings", "delivery.profit.driverEarningsPaid", "delivery.profit.net"]
                Text {
                    required property var modelData
                    required property int index
                    width: index === 0 ? body.firstWidth : body.numberWidth
                    height: heading.tallest
                    text: Tr.t(modelData)
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignRight
                    leftPadding: index > 0 && !I18n.isRtl ? 8 : 0
                    rightPadding: index > 0 && I18n.isRtl ? 8 : 0
                    color: page.muted
                    font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Medium
                }
            }
        }
        ListView {
            objectName: "profit.days"
            visible: vm.phase === "list"
            anchors { top: heading.bottom; topMargin: 4; left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 12; rightMargin: 12 }
            clip: true
            model: vm.rows
            delegate: Item {
                id: line
                required property int index
                required property string date
                required property int deliveries
                required property real fees
                required property real earnings
                required property real paid
                required property real net
                objectName: "profit.day." + index
                width: ListView.view.width
                height: 40
                Rectangle { width: parent.width; height: 1; color: ColorManager.layoutPanelBorder }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: body.firstWidth
                        text: line.date
                        horizontalAlignment: Text.AlignLeft
                        color: ColorManager.darkTextColor
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    Text {
                        width: body.numberWidth
                        text: line.deliveries
                        horizontalAlignment: Text.AlignRight
                        color: ColorManager.darkTextColor
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    MinorMoneyText { width: body.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.fees; currency: vm.currency }
                    MinorMoneyText { width: body.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.earnings; currency: vm.currency }
                    MinorMoneyText { width: body.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.paid; currency: vm.currency }
                    MinorMoneyText { width: body.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.net; currency: vm.currency }
                }
            }
        }
    }

    PosDateRangePicker {
        id: picker
        earliest: vm.earliestDay()
        latest: vm.latestDay(false)
        onPicked: (from, to) => vm.pickRange(from, to)
    }
}
