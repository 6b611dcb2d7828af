import QtQuick
import QtQuick.Controls
import Velmora

// The recorded hand-ins of a range, of every driver or of one: who recorded
// each and when, the business day, the driver, the amount and what the
// driver held before and after, each in the hand-in's own currency. The
// table scrolls both ways.
PosFitPage {
    id: page
    objectName: "page.CodAuditPage"
    // 0: every driver.
    property int driverId: 0
    title: Tr.t("delivery.cod.audit")
    icon: "schedule"
    canPop: AppRouter ? AppRouter.canPop() : false
    onBackRequested: if (AppRouter && AppRouter.canPop()) AppRouter.pop()
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    CodAuditModel {
        id: vm
        driverId: page.driverId
        till: DeliveryTill
    }
    readonly property alias vm: vm
    readonly property color muted: ColorManager.mutedOr("#475569")
    readonly property var widths: [190, 120, 170, 130, 130, 130, 220]

    actions: [
        AppButton {
            objectName: "audit.range"
            variant: "text"
            size: "sm"
            icon: "schedule"
            label: vm.rangeText
            onClicked: picker.openWith(vm.pickerFrom(), vm.pickerTo())
        },
        AppButton {
            objectName: "audit.refresh"
            variant: "outline"
            size: "sm"
            icon: "refresh"
            label: Tr.t("delivery.refresh")
            onClicked: vm.refresh()
        }
    ]

    Rectangle {
        id: body
        anchors.fill: parent
        radius: 12
        color: "white"
        border.width: 1
        border.color: ColorManager.layoutPanelBorder
        clip: true

        BusyIndicator {
            objectName: "audit.loading"
            anchors.centerIn: parent
            visible: vm.phase === "loading"
            running: visible
        }
        ReportMessage {
            objectName: "audit.message"
            anchors.fill: parent
            visible: vm.phase === "failure" || vm.phase === "empty"
            message: vm.message
            retryable: vm.phase === "failure"
            onRetry: vm.refresh()
        }
        Flickable {
            id: sideways
            objectName: "audit.table"
            visible: vm.phase === "list"
            anchors.fill: parent
            anchors.margins: 12
            flickableDirection: Flickable.HorizontalFlick
            contentWidth: tableWidth
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            readonly property real tableWidth: page.widths.reduce((a, b) => a + b, 0)
            Item {
                width: Math.max(sideways.tableWidth, sideways.width)
                height: sideways.height
                Row {
                    id: heading
                    anchors.left: parent.left
                    height: 32
                    Repeater {
                        model: ["delivery.cod.recordedBy", "delivery.cod.businessDate", "delivery.driver",
                                "delivery.cod.amount", "delivery.cod.before", "delivery.cod.after", "delivery.cod.note"]
                        Text {
                            required property var modelData
                            required property int index
                            width: page.widths[index]
                            height: 32
                            text: Tr.t(modelData)
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: index >= 3 && index <= 5 ? Text.AlignRight : Text.AlignLeft
                            rightPadding: index >= 3 && index <= 5 && !I18n.isRtl ? 12 : 0
                            leftPadding: index >= 3 && index <= 5 && I18n.isRtl ? 12 : 0
                            color: page.muted
                            font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Medium
                        }
                    }
                }
                ListView {
                    objectName: "audit.rows"
                    anchors { top: heading.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                    clip: true
                    model: vm.rows
                    delegate: Item {
                        id: line
                        required property int index
                        required property string recorder
                        required property string recordedAt
                        required property string businessDate
                        required property string driver
                        required property real amount
                        required property real before
                        required property real after
                        required property string rowCurrency
                        required property string note
                        objectName: "audit.row." + index
                        width: ListView.view.width
                        height: 48
                        Rectangle { width: parent.width; height: 1; color: ColorManager.layoutPanelBorder }
                        Row {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            Column {
                                width: page.widths[0]
                                anchors.verticalCenter: parent.verticalCenter
                                Text {
                                    objectName: "audit.row." + line.index + ".recorder"
                                    width: parent.width
                                    text: line.recorder
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    color: ColorManager.darkTextColor
                                    font.family: "Cairo"; font.pixelSize: 13
                                }
                                Text {
                                    visible: line.recordedAt.length > 0
                                    width: parent.width
                                    text: line.recordedAt
                                    horizontalAlignment: Text.AlignLeft
                                    color: page.muted
                                    font.family: "Cairo"; font.pixelSize: 11; font.weight: Font.Medium
                                }
                            }
                            Text {
                                width: page.widths[1]
                                text: line.businessDate
                                horizontalAlignment: Text.AlignLeft
                                color: ColorManager.darkTextColor
                                font.family: "Cairo"; font.pixelSize: 13
                            }
                            Text {
                                objectName: "audit.row." + line.index + ".driver"
                                width: page.widths[2]
                                text: line.driver
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                color: ColorManager.darkTextColor
                                font.family: "Cairo"; font.pixelSize: 13
                            }
                            MinorMoneyText { objectName: "audit.row." + line.index + ".amount"; width: page.widths[3]; rightPadding: I18n.isRtl ? 0 : 12; leftPadding: I18n.isRtl ? 12 : 0; horizontalAlignment: Text.AlignRight; amountMinor: line.amount; currency: line.rowCurrency }
                            MinorMoneyText { width: page.widths[4]; rightPadding: I18n.isRtl ? 0 : 12; leftPadding: I18n.isRtl ? 12 : 0; horizontalAlignment: Text.AlignRight; amountMinor: line.before; currency: line.rowCurrency }
                            MinorMoneyText { width: page.widths[5]; rightPadding: I18n.isRtl ? 0 : 12; leftPadding: I18n.isRtl ? 12 : 0; horizontalAlignment: Text.AlignRight; amountMinor: line.after; currency: line.rowCurrency }
                            Text {
                                width: page.widths[6]
                                text: line.note
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                color: ColorManager.darkTextColor
                                font.family: "Cairo"; font.pixelSize: 13
                            }
                        }
                    }
                }
            }
        }
    }

    PosDateRangePicker {
        id: picker
        earliest: vm.earliestDay()
        latest: vm.latestDay(true)
        onPicked: (from, to) => vm.pickRange(from, to)
    }
}
