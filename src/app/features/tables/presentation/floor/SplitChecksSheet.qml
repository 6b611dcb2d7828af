import QtQuick
import QtQuick.Controls
import Velmora

// Split the bill: the order's total, what the checks paid and what is left,
// the paid checks (each printable), and the next check built from the open
// lines and paid with the chosen method. Finishes settled once the bill is
// closed; dismissed, it finishes unsettled.
VoSheet {
    id: sheet
    wide: true
    property string orderId
    property string tableLabel
    readonly property QtObject actionsTill: TableActionsTill
    signal done(bool settled)
    property bool settled: false

    OnlineGate { id: gate }
    SplitChecksSheetModel {
        id: vm
        ports: sheet.actionsTill
        orderId: sheet.orderId
        tableLabel: sheet.tableLabel
        online: gate.online
        onFinished: (ok) => { sheet.settled = ok; sheet.close() }
    }
    readonly property alias model: vm
    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { vm.relabel() }
    }
    onClosed: { vm.dismissed(); sheet.done(sheet.settled) }

    component Line: Row {
        property string text
        property string tone: "plain"
        readonly property color tint: tone === "error" ? AppTokens.danger : tone === "success" ? AppTokens.success : AppTokens.inkMuted
        visible: text !== ""
        spacing: 6
        width: parent ? parent.width : 300
        KitIcon { width: 16; height: 16; name: parent.tone === "error" ? "error" : parent.tone === "success" ? "check" : "receipt"; color: parent.tint }
        Text {
            width: parent.width - 22
            text: parent.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: parent.tint
            font.family: "Cairo"; font.pixelSize: 14
        }
    }

    Rectangle {
        objectName: "split-checks-sheet"
        width: sheet.maxSheetWidth
        height: (sheet.parent ? sheet.parent.height : 800) * 0.9
        color: "transparent"
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        AppLoadingIndicator { visible: vm.view === "loading"; anchors.centerIn: parent }

        Column {
            visible: vm.view === "failed"
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 420)
            spacing: 12
            Line { text: vm.loadError; tone: "error" }
            PosPrimaryButton {
                objectName: "split.retry"
                anchors.horizontalCenter: parent.horizontalCenter
                label: Tr.t("split.tryAgain")
                hasAction: gate.online
                onClicked: vm.retry()
            }
            NeedsNetworkNote { visible: !gate.online }
        }

        Item {
            visible: vm.view === "order"
            anchors.fill: parent
            anchors.margins: 20
            Column {
                id: head
                width: parent.width
                spacing: 4
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("split.title")
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
                }
                Text {
                    objectName: "split.orderLine"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: vm.orderLine
                    color: AppTokens.inkMuted
                    font.family: "Cairo"; font.pixelSize: 14
                }
                Row {
                    anchors.left: parent.left
                    spacing: 24
                    Text { objectName: "split.total"; text: Tr.t("split.totalLabel") + ": " + vm.totalText; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 14 }
                    Text { objectName: "split.paid"; text: Tr.t("split.paidLabel") + ": " + vm.paidText; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 14 }
                    Text { objectName: "split.left"; text: Tr.t("split.leftLabel") + ": " + vm.leftText; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Black }
                }
                Rectangle { width: parent.width; height: 1; color: AppTokens.border }
            }
            Flickable {
                id: list
                anchors { top: head.bottom; topMargin: 8; bottom: pay.top; bottomMargin: 8; left: parent.left; right: parent.right }
                contentHeight: body.height
                clip: true
                Column {
                    id: body
                    width: list.width
                    spacing: 8
                    Line { visible: vm.isPaid; text: vm.isPaid ? Tr.t("split.alreadyPaid") : "" }
                    Line { text: vm.isCanceled ? Tr.t("split.canceled") : ""; tone: "error" }
                    Text {
                        visible: vm.checks.count > 0
                        text: Tr.t("split.paidChecks")
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                    }
                    Repeater {
                        model: vm.checks
                        delegate: Rectangle {
                            required property int checkNo
                            required property string title
                            required property string items
                            objectName: "split-check-" + checkNo
                            width: body.width
                            height: 64
                            radius: 10
                            border.color: AppTokens.border
                            color: "transparent"
                            KitIcon { anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter } width: 22; height: 22; name: "receipt"; color: AppTokens.success }
                            Column {
                                anchors { left: parent.left; leftMargin: 44; verticalCenter: parent.verticalCenter }
                                width: parent.width - 44 - 56
                                Text { width: parent.width; text: parent.parent.title; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold }
                                Text { width: parent.width; text: parent.parent.items; maximumLineCount: 3; wrapMode: Text.Wrap; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft; color: AppTokens.inkMuted; font.family: "Cairo"; font.pixelSize: 13 }
                            }
                            Rectangle {
                                objectName: "split.print-" + parent.checkNo
                                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                width: 40; height: 40; radius: 20
                                color: "transparent"
                                opacity: vm.busy ? 0.4 : 1
                                ToolTip.text: Tr.t("split.printTip")
                                Accessible.role: Accessible.Button
                                Accessible.name: Tr.t("split.printTip")
                                KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "print"; color: AppTokens.ink }
                                MouseArea { anchors.fill: parent; enabled: !vm.busy; onClicked: vm.print(parent.parent.checkNo) }
                            }
                        }
                    }
                    Item {
                        visible: vm.showPicker
                        width: body.width; height: 44
                        Text {
                            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                            text: vm.pickTitle
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                        }
                        PosSecondaryButton {
                            objectName: "split.everything"
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            label: Tr.t("split.everything")
                            hasAction: !vm.busy
                            onClicked: vm.everythingLeft()
                        }
                    }
                    Repeater {
                        model: vm.lines
                        delegate: Rectangle {
                            id: lineRow
                            required property string lineId
                            required property string name
                            required property string leftText
                            required property string pick
                            required property bool picked
                            required property bool canLess
                            required property bool canMore
                            objectName: "split-line-" + lineId
                            width: body.width
                            height: 64
                            radius: 10
                            color: "transparent"
                            border.color: picked ? AppTokens.ink : AppTokens.border
                            border.width: picked ? 2 : 1
                            Column {
                                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                                width: parent.width - 12 - controls.width - 16
                                Text { width: parent.width; text: lineRow.name; maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold }
                                Text { width: parent.width; horizontalAlignment: Text.AlignLeft; text: lineRow.leftText; color: AppTokens.inkMuted; font.family: "Cairo"; font.pixelSize: 13 }
                            }
                            Row {
                                id: controls
                                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                spacing: 6
                                PosSecondaryButton { objectName: "split.less-" + lineRow.lineId; label: "−"; hasAction: lineRow.canLess; Accessible.name: Tr.t("split.less"); onClicked: vm.less(lineRow.lineId) }
                                Text { anchors.verticalCenter: parent.verticalCenter; text: lineRow.pick; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold }
                                PosSecondaryButton { objectName: "split.more-" + lineRow.lineId; label: "+"; hasAction: lineRow.canMore; Accessible.name: Tr.t("split.more"); onClicked: vm.more(lineRow.lineId) }
                                PosSecondaryButton { objectName: "split.all-" + lineRow.lineId; label: Tr.t("split.all"); hasAction: lineRow.canMore; onClicked: vm.all(lineRow.lineId) }
                            }
                        }
                    }
                }
            }
            Column {
                id: pay
                anchors { bottom: parent.bottom; left: parent.left; right: parent.right }
                spacing: 8
                Rectangle { visible: vm.showPayArea; width: parent.width; height: 1; color: AppTokens.border }
                Row {
                    visible: vm.showPicker
                    anchors.left: parent.left
                    spacing: 8
                    Text { anchors.verticalCenter: parent.verticalCenter; text: Tr.t("split.method"); color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 14 }
                    Repeater {
                        model: vm.methods
                        delegate: Rectangle {
                            required property string method
                            required property string label
                            required property bool selected
                            objectName: "split.method-" + method
                            height: 36; radius: 18
                            width: methodText.implicitWidth + 28
                            color: selected ? Qt.rgba(AppTokens.ink.r, AppTokens.ink.g, AppTokens.ink.b, 0.10) : "transparent"
                            border.color: selected ? AppTokens.ink : AppTokens.border
                            border.width: selected ? 2 : 1
                            Text { id: methodText; anchors.centerIn: parent; text: parent.label; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 14 }
                            MouseArea { anchors.fill: parent; enabled: !vm.busy; onClicked: vm.chooseMethod(parent.method) }
                        }
                    }
                }
                PosPrimaryButton {
                    objectName: "split.payCheck"
                    visible: vm.showPicker
                    width: parent.width
                    label: vm.payLabel
                    busy: vm.paying
                    hasAction: vm.canPay
                    onClicked: vm.pay()
                }
                Line { text: vm.openLinesNote }
                PosPrimaryButton {
                    objectName: "split.settle"
                    visible: vm.showSettle
                    width: parent.width
                    label: Tr.t("split.settle")
                    busy: vm.settling
                    hasAction: vm.canSettle
                    onClicked: vm.settle()
                }
                NeedsNetworkNote { visible: !gate.online }
                Line { text: vm.lockedNote }
                Line { objectName: "split.error"; text: vm.errorText; tone: "error" }
                Line { objectName: "split.success"; text: vm.successText; tone: "success" }
                Line { objectName: "split.printNote"; text: vm.printNote; tone: vm.printNoteIsError ? "error" : "plain" }
            }
        }
    }
}
