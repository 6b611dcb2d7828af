import QtQuick
import QtQuick.Controls
import Velmora

// Driver cash reconciliation: one business day, the day's figures, one row
// per driver with a hand-in button; a row opens the driver's ledger over
// the same hand-in holder, the bar opens the audit of every driver.
PosFitPage {
    id: page
    objectName: "page.CodReconciliationPage"
    title: Tr.t("delivery.cod.title")
    icon: "payments"
    canPop: AppRouter ? AppRouter.canPop() : false
    onBackRequested: if (AppRouter && AppRouter.canPop()) AppRouter.pop()
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    CodReconciliationModel {
        id: vm
        till: DeliveryTill
    }
    readonly property alias vm: vm
    readonly property color muted: ColorManager.mutedOr("#475569")

    actions: [
        AppButton {
            objectName: "cod.audit"
            variant: "text"
            size: "sm"
            icon: "schedule"
            label: Tr.t("delivery.cod.audit")
            onClicked: if (AppRouter) AppRouter.pushPage("/delivery/cod/audit")
        }
    ]

    Item {
        id: controls
        width: parent.width
        height: 48
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            AppButton {
                objectName: "cod.date"
                variant: "outline"
                size: "sm"
                icon: "schedule"
                label: "\u2066" + (vm.date.length ? vm.date : Tr.t("delivery.pickDate")) + "\u2069"
                onClicked: picker.openWith(vm.pickerDay(), vm.pickerDay())
            }
            PosFilterChip {
                objectName: "cod.outstandingOnly"
                label: Tr.t("delivery.cod.outstandingOnly")
                selected: vm.outstandingOnly
                onClicked: vm.setOutstandingOnly(!vm.outstandingOnly)
            }
        }
        AppButton {
            objectName: "cod.refresh"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            variant: "outline"
            size: "sm"
            icon: "refresh"
            label: Tr.t("delivery.refresh")
            onClicked: vm.refresh()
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
            objectName: "cod.tile.owed"
            width: tiles.each
            label: Tr.t("delivery.cod.owed")
            MinorMoneyText { objectName: "cod.owed"; amountMinor: vm.owed; currency: vm.currency }
        }
        FigureTile {
            objectName: "cod.tile.handedIn"
            width: tiles.each
            label: Tr.t("delivery.cod.handedIn")
            MinorMoneyText { objectName: "cod.handedIn"; amountMinor: vm.handedIn; currency: vm.currency }
        }
        FigureTile {
            objectName: "cod.tile.outstanding"
            width: tiles.each
            emphasize: true
            label: Tr.t("delivery.cod.outstanding")
            MinorMoneyText { objectName: "cod.outstanding"; amountMinor: vm.outstanding; currency: vm.currency; colorBySign: true }
        }
    }

    Item {
        id: body
        anchors.top: tiles.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            objectName: "cod.loading"
            anchors.centerIn: parent
            visible: vm.phase === "loading"
            running: visible
        }
        ReportMessage {
            objectName: "cod.message"
            anchors.fill: parent
            visible: vm.phase === "failure" || vm.phase === "empty"
            message: vm.message
            retryable: vm.phase === "failure"
            onRetry: vm.refresh()
        }
        ListView {
            id: list
            objectName: "cod.list"
            anchors.fill: parent
            visible: vm.phase === "list"
            clip: true
            spacing: 8
            model: vm.rows
            delegate: Rectangle {
                id: rowCard
                required property int driverId
                required property string driverName
                required property string title
                required property string deliveriesLine
                required property bool hasDay
                required property string dayLabel
                required property real dayOwed
                required property real dayHandedIn
                required property real owed
                required property real handedIn
                required property real outstanding
                required property bool canHandIn
                objectName: "cod.row." + driverId
                width: ListView.view.width
                height: Math.max(left.implicitHeight, handInButton.height) + 28
                radius: 12
                color: rowTap.pressed ? Qt.darker("white", 1.04) : "white"
                border.width: 1
                border.color: ColorManager.layoutPanelBorder
                Behavior on color { ColorAnimation { duration: 200 } }
                MouseArea {
                    id: rowTap
                    anchors.fill: parent
                    onClicked: if (AppRouter) AppRouter.pushPage("/delivery/cod/ledger",
                                                                {driverId: rowCard.driverId, driverName: rowCard.driverName, handIn: vm.handIn})
                }
                Row {
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 8
                    readonly property real part: (width - handInButton.width - 32) / 9
                    Column {
                        id: left
                        width: parent.part * 3
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: "cod.row." + rowCard.driverId + ".title"
                            width: parent.width
                            text: rowCard.title
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            color: ColorManager.darkTextColor
                            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Medium
                        }
                        Text {
                            width: parent.width
                            text: rowCard.deliveriesLine
                            horizontalAlignment: Text.AlignLeft
                            color: page.muted
                            font.family: "Cairo"; font.pixelSize: 11
                        }
                        Flow {
                            objectName: "cod.row." + rowCard.driverId + ".day"
                            visible: rowCard.hasDay
                            width: parent.width
                            spacing: 6
                            Text { text: rowCard.dayLabel; color: page.muted; font.family: "Cairo"; font.pixelSize: 11 }
                            Text { text: Tr.t("delivery.cod.owed"); color: page.muted; font.family: "Cairo"; font.pixelSize: 11 }
                            MinorMoneyText { amountMinor: rowCard.dayOwed; currency: vm.currency; styleColor: page.muted; font.pixelSize: 11; font.weight: Font.Normal }
                            Text { text: Tr.t("delivery.cod.handedIn"); color: page.muted; font.family: "Cairo"; font.pixelSize: 11 }
                            MinorMoneyText { amountMinor: rowCard.dayHandedIn; currency: vm.currency; styleColor: page.muted; font.pixelSize: 11; font.weight: Font.Normal }
                        }
                    }
                    Repeater {
                        model: [
                            { key: "delivery.cod.owed", name: "owed", signed: false },
                            { key: "delivery.cod.handedIn", name: "handedIn", signed: false },
                            { key: "delivery.cod.outstanding", name: "outstanding", signed: true }
                        ]
                        Column {
                            required property var modelData
                            width: parent.part * 2
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                width: parent.width
                                text: Tr.t(modelData.key)
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                color: page.muted
                                font.family: "Cairo"; font.pixelSize: 11
                            }
                            MinorMoneyText {
                                objectName: "cod.row." + rowCard.driverId + "." + modelData.name
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                amountMinor: rowCard[modelData.name]
                                currency: vm.currency
                                colorBySign: modelData.signed
                            }
                        }
                    }
                    AppButton {
                        id: handInButton
                        objectName: "cod.row." + rowCard.driverId + ".handIn"
                        anchors.verticalCenter: parent.verticalCenter
                        variant: "outline"
                        size: "sm"
                        icon: "payments"
                        label: Tr.t("delivery.cod.recordHandIn")
                        enabled: rowCard.canHandIn
                        hasAction: rowCard.canHandIn
                        opacity: rowCard.canHandIn ? 1 : 0.45
                        onClicked: vm.handInFor(rowCard.driverId)
                    }
                }
            }
        }
    }

    PosDateRangePicker {
        id: picker
        earliest: vm.earliestDay()
        latest: vm.latestDay(true)
        onPicked: (from, to) => vm.pickDate(from)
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
