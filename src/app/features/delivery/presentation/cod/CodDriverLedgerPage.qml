import QtQuick
import QtQuick.Controls
import Velmora

// One driver's cash ledger by business day or by shift, the driver's
// figures above it; hand-ins go through the opener's holder when it gave
// one, else through the page's own.
PosFitPage {
    id: page
    objectName: "page.CodDriverLedgerPage"
    property int driverId: 0
    property string driverName: ""
    property QtObject handIn: null
    title: vm.title
    icon: "payments"
    canPop: AppRouter ? AppRouter.canPop() : false
    onBackRequested: if (AppRouter && AppRouter.canPop()) AppRouter.pop()
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    CodLedgerModel {
        id: vm
        driverId: page.driverId
        driverName: page.driverName
        handIn: page.handIn
        till: DeliveryTill
    }
    readonly property alias vm: vm
    readonly property color muted: ColorManager.mutedOr("#475569")

    actions: [
        AppButton {
            objectName: "ledger.audit"
            variant: "text"
            size: "sm"
            icon: "schedule"
            label: Tr.t("delivery.cod.audit")
            onClicked: if (AppRouter) AppRouter.pushPage("/delivery/cod/audit?driver=" + page.driverId)
        }
    ]

    Item {
        id: controls
        width: parent.width
        height: 48
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            PosFilterChip {
                objectName: "ledger.byDay"
                label: Tr.t("delivery.cod.byDay")
                selected: !vm.byShift
                onClicked: vm.chooseByShift(false)
            }
            PosFilterChip {
                objectName: "ledger.byShift"
                label: Tr.t("delivery.cod.byShift")
                selected: vm.byShift
                onClicked: vm.chooseByShift(true)
            }
        }
        PosPrimaryButton {
            objectName: "ledger.handIn"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 200; height: 44
            icon: "payments"
            label: Tr.t("delivery.cod.recordHandIn")
            hasAction: vm.canHandIn
            opacity: vm.canHandIn ? 1 : 0.45
            onClicked: vm.handInNow()
        }
    }

    Row {
        id: tiles
        anchors.top: controls.bottom
        anchors.topMargin: 12
        width: parent.width
        spacing: 8
        readonly property real each: (width - 16) / 3
        FigureTile {
            width: tiles.each
            label: Tr.t("delivery.cod.owed")
            MinorMoneyText { objectName: "ledger.owed"; amountMinor: vm.owed; currency: vm.currency }
        }
        FigureTile {
            width: tiles.each
            label: Tr.t("delivery.cod.handedIn")
            MinorMoneyText { objectName: "ledger.handedIn"; amountMinor: vm.handedIn; currency: vm.currency }
        }
        FigureTile {
            width: tiles.each
            emphasize: true
            label: Tr.t("delivery.cod.outstanding")
            MinorMoneyText { objectName: "ledger.outstanding"; amountMinor: vm.outstanding; currency: vm.currency; colorBySign: true }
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
        // The first column takes what the numbers leave.
        readonly property int numbers: vm.byShift ? 5 : 6
        readonly property real numberWidth: Math.min(150, (width - 24) / (numbers + 2))
        readonly property real firstWidth: width - 24 - numbers * numberWidth

        BusyIndicator {
            objectName: "ledger.loading"
            anchors.centerIn: parent
            visible: vm.phase === "loading"
            running: visible
        }
        ReportMessage {
            objectName: "ledger.message"
            anchors.fill: parent
            visible: vm.phase === "failure" || vm.phase === "empty"
            message: vm.message
            retryable: vm.phase === "failure"
            onRetry: vm.refresh()
        }
        Row {
            id: heading
            objectName: "ledger.heading"
            visible: vm.phase === "list"
            x: 12; y: 10
            // A heading that needs two lines makes the row as high.
            readonly property real tallest: {
                let h = 32
                for (let i = 0; i < children.length; ++i) h = Math.max(h, children[i].implicitHeight || 0)
                return h
            }
            Repeater {
                model: [vm.byShift ? "delivery.cod.shift" : "delivery.cod.day", "delivery.cod.codDeliveries",
                        "delivery.cod.owed", "delivery.cod.handedIn", "delivery.cod.difference",
                        "delivery.cod.settlements"].concat(vm.byShift ? [] : ["delivery.cod.endOfDay"])
                Text {
                    required property var modelData
                    required property int index
                    objectName: "ledger.column." + index
                    width: index === 0 ? body.firstWidth : body.numberWidth
                    height: heading.tallest
                    text: Tr.t(modelData)
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignRight
                    // Apart from the heading before it, on the side the numbers end.
                    leftPadding: index > 0 && !I18n.isRtl ? 8 : 0
                    rightPadding: index > 0 && I18n.isRtl ? 8 : 0
                    color: page.muted
                    font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Medium
                }
            }
        }
        ListView {
            id: lines
            objectName: "ledger.lines"
            visible: vm.phase === "list"
            anchors { top: heading.bottom; topMargin: 4; left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 12; rightMargin: 12 }
            clip: true
            model: vm.rows
            delegate: Item {
                id: line
                required property int index
                required property string first
                required property int codDeliveries
                required property real owed
                required property real handedIn
                required property real difference
                required property int settlements
                required property real endOfDay
                objectName: "ledger.line." + index
                width: ListView.view.width
                height: 40
                Rectangle { width: parent.width; height: 1; color: ColorManager.layoutPanelBorder }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "ledger.line." + line.index + ".first"
                        width: body.firstWidth
                        text: line.first
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        color: ColorManager.darkTextColor
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    Text {
                        width: body.numberWidth
                        text: line.codDeliveries
                        horizontalAlignment: Text.AlignRight
                        color: ColorManager.darkTextColor
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    MinorMoneyText { width: body.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.owed; currency: vm.currency }
                    MinorMoneyText { width: body.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.handedIn; currency: vm.currency }
                    MinorMoneyText { width: body.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; amountMinor: line.difference; currency: vm.currency; colorBySign: true }
                    Text {
                        width: body.numberWidth
                        text: line.settlements
                        horizontalAlignment: Text.AlignRight
                        color: ColorManager.darkTextColor
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    MinorMoneyText {
                        visible: !vm.byShift
                        width: body.numberWidth; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft
                        amountMinor: line.endOfDay; currency: vm.currency
                    }
                }
            }
        }
    }

    Loader {
        active: !!vm.dialog
        sourceComponent: RecordHandInDialog {
            parent: Overlay.overlay
            vm: page.vm.dialog
            Component.onCompleted: open()
        }
    }
}
