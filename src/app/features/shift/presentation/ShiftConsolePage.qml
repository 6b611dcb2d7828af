import QtQuick
import QtQuick.Controls
import Velmora

// The shift console: open the shift, back to selling, count the drawer and
// close it. One view per state of its own state machine, which lives as
// long as the page.
PosFitPage {
    id: page
    objectName: "page.ShiftConsolePage"
    // True when the payment prompts pushed the console as a page of its own.
    property bool pushedAsRoute: false

    ShiftConsoleModel {
        id: vm
        ports: ShiftConsolePorts
        pushedAsRoute: page.pushedAsRoute
    }
    readonly property alias vm: vm

    title: Tr.t("shiftConsole.title")
    icon: "nav.shift"
    subtitle: vm.subtitle
    canPop: AppRouter ? AppRouter.canPop() && page.pushedAsRoute : false
    onBackRequested: if (AppRouter) AppRouter.pop()
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    actions: [
        ShiftSteps {
            objectName: "shift.steps"
            visible: vm.step > 0
            current: vm.step
        }
    ]

    Column {
        anchors.fill: parent
        spacing: 8
        StaleShiftBanner {
            id: banner
            width: parent.width
            visible: vm.staleMessage.length > 0
            message: vm.staleMessage
            hint: vm.staleHint
        }
        Loader {
            id: body
            objectName: "shift.view." + vm.view
            width: parent.width
            height: parent.height - (banner.visible ? banner.height + 8 : 0)
            sourceComponent: vm.view === "skeleton" ? skeleton
                           : vm.view === "problem" ? problem
                           : vm.view === "open" ? openView
                           : vm.view === "reconcile" ? reconcileView
                           : vm.view === "closed" ? closedView
                           : noShiftView
        }
    }

    Component {
        id: skeleton
        ShiftLayout {
            Accessible.name: Tr.t("shift.loading")
            info: Column {
                spacing: 12
                AppSkeleton { width: parent.width; height: 44 }
                Row { spacing: 12; AppSkeleton { width: 120; height: 20 } AppSkeleton { width: 120; height: 20 } }
                AppSkeleton { width: parent.width * 0.6; height: 16 }
                AppSkeleton { width: parent.width; height: 56 }
            }
            entry: Column {
                spacing: 10
                AppSkeleton { width: parent.width; height: 80 }
                Repeater {
                    model: 4
                    Row {
                        spacing: 8
                        Repeater { model: 3; AppSkeleton { width: 90; height: 48 } }
                    }
                }
                AppSkeleton { width: parent.width; height: 56 }
            }
        }
    }

    Component {
        id: problem
        Item {
            PosPanel {
                anchors.centerIn: parent
                width: Math.min(480, parent.width)
                Column {
                    width: parent.width
                    spacing: 14
                    KitIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 40; name: "error"; color: VoDialogKit.tone("danger") }
                    Text {
                        objectName: "shift.problem.message"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: vm.problemMessage
                        color: VoDialogKit.colors.title
                        font.family: "Cairo"; font.pixelSize: 16
                    }
                    PosPrimaryButton {
                        objectName: "shift.problem.button"
                        width: parent.width
                        icon: "refresh"
                        label: vm.problemButton
                        onClicked: vm.reload()
                    }
                }
            }
        }
    }

    Component {
        id: noShiftView
        ShiftLayout {
            info: Column {
                spacing: 14
                PosStatusBanner { width: parent.width; text: Tr.t("shift.noActiveShift"); tone: "warning"; icon: "circle" }
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("shiftConsole.openHint")
                    color: VoDialogKit.colors.body
                    font.family: "Cairo"; font.pixelSize: 14
                }
                AppTextField {
                    objectName: "shift.openNote"
                    width: parent.width
                    label: Tr.t("shift.noteOptional")
                    maximumLength: 255
                    onEdited: (t) => vm.note = t
                    onSubmitted: vm.submitOpen()
                }
            }
            entry: CashEntryPane {
                displayKey: "shift.openingCash"
                label: Tr.t("shift.openingCash")
                buttonKey: "shift.openButton"
                buttonLabel: Tr.t("shift.openShift")
                buttonIcon: "lock"
                onSubmit: vm.submitOpen()
            }
        }
    }

    Component {
        id: openView
        ShiftLayout {
            info: Column {
                spacing: 14
                PosStatusBanner { width: parent.width; text: Tr.t("shift.shiftOpen"); tone: "success"; icon: "circle" }
                Row {
                    objectName: "shift.carriedNote"
                    visible: vm.carriedCount > 0
                    width: parent.width
                    spacing: 8
                    Accessible.role: Accessible.StaticText
                    Accessible.name: vm.carriedNote
                    KitIcon { width: 18; height: 18; name: "info"; color: VoDialogKit.tone("neutral") }
                    Text {
                        width: parent.width - 120
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignLeft
                        text: vm.carriedNote
                        color: VoDialogKit.colors.body
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    AppButton { label: Tr.t("shift.orders"); variant: "text"; size: "sm"; onClicked: vm.goToOrders() }
                }
                PosKeyValueRow { objectName: "shift.openingCashRow"; width: parent.width; label: Tr.t("shift.openingCash"); value: vm.openingCashText; emphasised: true }
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("shiftConsole.countHint")
                    color: VoDialogKit.colors.body
                    font.family: "Cairo"; font.pixelSize: 13
                }
                PosSecondaryButton {
                    objectName: "shift.pettyCash"
                    width: parent.width
                    icon: "sync"
                    label: Tr.t("pettyCash.button")
                    onClicked: vm.openPettyCash()
                }
                PosPrimaryButton {
                    objectName: "shift.startSelling"
                    width: parent.width
                    icon: "nav.menu"
                    label: Tr.t("shift.startSelling")
                    onClicked: vm.startSelling()
                }
            }
            entry: CashEntryPane {
                displayKey: "shift.countedCash"
                label: Tr.t("shift.countedCash")
                footer: Tr.t("shift.atShiftEnd")
                buttonKey: "shift.reconcileButton"
                buttonLabel: Tr.t("shift.countDrawer")
                buttonIcon: "nav.shift"
                secondary: true
                onSubmit: vm.submitCount()
            }
        }
    }

    Component {
        id: reconcileView
        ShiftLayout {
            info: Column {
                spacing: 10
                PosStatusBanner { width: parent.width; text: Tr.t("shift.reconciliation"); tone: "neutral"; icon: "nav.shift" }
                Text {
                    objectName: "shift.blindHint"
                    visible: !vm.canViewZ
                    width: parent.width
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("shift.blindHint")
                    color: VoDialogKit.colors.body
                    font.family: "Cairo"; font.pixelSize: 14
                }
                Column {
                    objectName: "shift.money"
                    visible: vm.canViewZ
                    width: parent.width
                    spacing: 8
                    PosKeyValueRow { objectName: "shift.expectedRow"; width: parent.width; label: Tr.t("shift.expectedCash"); value: vm.expectedText }
                    PosKeyValueRow { objectName: "shift.countedRow"; width: parent.width; label: Tr.t("shift.countedCash"); value: vm.countedText }
                    PosKeyValueRow {
                        objectName: "shift.varianceRow"
                        width: parent.width
                        label: Tr.t("shift.variance")
                        value: vm.varianceText
                        emphasised: true
                        valueColor: VoDialogKit.tone(vm.varianceNegative ? "danger" : "success")
                    }
                    PosKeyValueRow { visible: vm.salesTotalText.length > 0; width: parent.width; label: Tr.t("shift.salesTotal"); value: vm.salesTotalText }
                    Rectangle { width: parent.width; height: 1; color: VoDialogKit.colors.border }
                    TallyRows { width: parent.width }
                }
                PosSecondaryButton {
                    objectName: "shift.resumeSelling"
                    width: parent.width
                    icon: "nav.menu"
                    label: Tr.t("shift.backToSelling")
                    hasAction: !vm.resuming
                    onClicked: vm.resume()
                }
            }
            entry: CashEntryPane {
                displayKey: "shift.closingCash"
                label: vm.canViewZ ? Tr.t("shift.closingCash") : Tr.t("shift.blindLabel")
                buttonKey: "shift.closeButton"
                buttonLabel: Tr.t("shift.closeShift")
                buttonIcon: "lock"
                danger: true
                onSubmit: vm.submitClose()
            }
        }
    }

    Component {
        id: closedView
        Item {
            PosPanel {
                anchors.centerIn: parent
                width: Math.min(560, parent.width)
                Column {
                    width: parent.width
                    spacing: 12
                    PosStatusBanner { width: parent.width; text: Tr.t("shift.shiftClosed"); tone: "neutral"; icon: "circle" }
                    PosKeyValueRow {
                        objectName: "shift.closedVariance"
                        visible: vm.canViewZ
                        width: parent.width
                        label: Tr.t("shift.variance")
                        value: vm.varianceText
                        emphasised: true
                        valueColor: VoDialogKit.tone(vm.varianceNegative ? "danger" : "success")
                    }
                    TallyRows { visible: vm.canViewZ; width: parent.width }
                    PosPrimaryButton {
                        objectName: "shift.viewZreport"
                        visible: vm.canViewZ
                        width: parent.width
                        icon: "print"
                        label: Tr.t("shift.viewZreport")
                        onClicked: vm.viewZreport()
                    }
                    Text {
                        objectName: "shift.countSaved"
                        visible: !vm.canViewZ
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: Tr.t("shift.countSaved")
                        color: VoDialogKit.colors.body
                        font.family: "Cairo"; font.pixelSize: 15
                    }
                }
            }
        }
    }

    // The tally of the state shown.
    component TallyRows: Column {
        spacing: 6
        Repeater {
            model: vm.tallyRows
            PosKeyValueRow {
                required property string label
                required property string value
                width: parent ? parent.width : 0
                label: label
                value: value
            }
        }
    }

    // The amount typed on the keypad, its error and the view's button.
    component CashEntryPane: PosPanel {
        id: pane
        property string displayKey
        property string label
        property string footer
        property string buttonKey
        property string buttonLabel
        property string buttonIcon
        property bool danger: false
        property bool secondary: false
        signal submit()
        Column {
            width: parent.width
            spacing: 12
            PosAmountDisplay {
                objectName: pane.displayKey
                width: parent.width
                label: pane.label
                amount: vm.entry
                currencyLabel: vm.currencyLabel
                errorText: vm.entryError
            }
            PosInlineKeypad {
                objectName: pane.displayKey + ".keypad"
                width: parent.width
                height: 240
                text: vm.entry
                decimal: true
                maxDigits: 9
                onEdited: (t) => vm.edit(t)
                onSubmitted: pane.submit()
            }
            Text {
                visible: pane.footer.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: pane.footer
                color: VoDialogKit.colors.body
                font.family: "Cairo"; font.pixelSize: 13
            }
            PosSecondaryButton {
                objectName: pane.secondary ? pane.buttonKey : ""
                visible: pane.secondary
                width: parent.width
                icon: pane.buttonIcon
                label: pane.buttonLabel
                onClicked: pane.submit()
            }
            PosPrimaryButton {
                objectName: pane.secondary ? "" : pane.buttonKey
                visible: !pane.secondary
                width: parent.width
                height: 56
                icon: pane.buttonIcon
                label: pane.buttonLabel
                danger: pane.danger
                busy: vm.closing || vm.resuming
                onClicked: pane.submit()
            }
        }
    }

    // Information beside the entry from 720 wide, stacked above it below.
    component ShiftLayout: Item {
        id: layout
        property Component info
        property Component entry
        readonly property bool wide: width >= 720
        // Side by side the info pane leads, on the right in Arabic.
        readonly property bool rtl: LayoutMirroring.enabled
        Loader {
            objectName: "shift.infoPane"
            sourceComponent: layout.info
            x: layout.wide && layout.rtl ? layout.width - width : 0
            y: 0
            width: layout.wide ? (layout.width - 16) * 5 / 9 : layout.width
            height: layout.wide ? layout.height : (layout.height - 12) * 2 / 7
        }
        Loader {
            objectName: "shift.entryPane"
            sourceComponent: layout.entry
            x: !layout.wide ? 0 : layout.rtl ? 0 : (layout.width - 16) * 5 / 9 + 16
            y: layout.wide ? 0 : (layout.height - 12) * 2 / 7 + 12
            width: layout.wide ? (layout.width - 16) * 4 / 9 : layout.width
            height: layout.wide ? layout.height : (layout.height - 12) * 5 / 7
        }
    }
}
