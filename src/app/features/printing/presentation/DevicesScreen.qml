import QtQuick
import QtQuick.Controls
import Velmora

// The devices hub: the devices waiting for approval, a summary with the two
// main actions, a repair card per broken device, the other devices, the
// card terminal, the kitchen screens on the LAN and the time of the last
// check. All of it reads the hub's state; every button calls it.
Rectangle {
    id: hub
    objectName: "page.DevicesScreen"
    color: AppTokens.canvas
    readonly property QtObject connect: ConnectDevices
    readonly property int rev: Tr.revision
    readonly property color ink: ColorManager.inkOr("#FF0F1B3D")
    readonly property color muted: ColorManager.mutedOr("#5F6A87")
    readonly property color surface: ColorManager.surfaceOr("#FFFFFF")
    readonly property color border: ColorManager.borderOr("#E3E7F0")
    readonly property color danger: ColorManager.dangerOr("#B42318")
    function dt(key) { void hub.rev; return DevUi.t(key) }
    function toneColor(tone) {
        if (tone === "ok") return ColorManager.successOr("#0E7A4F")
        if (tone === "warn") return ColorManager.warningOr("#92400E")
        if (tone === "bad") return hub.danger
        return hub.muted
    }

    DevicesHubModel {
        id: model
        ports: DevicesHubPorts
    }
    LanLinkRowModel {
        id: lan
        hub: LanLink
    }

    Flickable {
        id: page
        anchors.fill: parent
        contentHeight: body.implicitHeight + 48
        clip: true
        // Pulled down past the top and let go: a new check.
        onDragEnded: if (contentY < -72) model.check()

        Column {
            id: body
            y: 24
            x: (page.width - width) / 2
            width: Math.min(page.width - 32, 820)
            spacing: 16

            Text {
                objectName: "page.title"
                width: parent.width
                text: hub.dt("devHub.title")
                color: hub.ink; font.family: "Cairo"; font.pixelSize: 28; font.bold: true
            }

            // The first device waiting for approval.
            Rectangle {
                objectName: "pending-device-row"
                visible: model.canApprove && model.pendingCount > 0
                width: parent.width
                height: visible ? pendingColumn.implicitHeight + 24 : 0
                radius: 20; color: hub.surface; border.width: 1; border.color: hub.border
                Column {
                    id: pendingColumn
                    x: 14; y: 12; width: parent.width - 28
                    spacing: 8
                    Flow {
                        width: parent.width
                        spacing: 12
                        Row {
                            spacing: 12
                            width: Math.max(0, Math.min(implicitWidth, pendingColumn.width - pendingButtons.width - 12))
                            DevIconTile { icon: "device_hub" }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.max(0, pendingColumn.width - pendingButtons.width - 88)
                                Text { objectName: "pending-device-title"; width: parent.width; text: model.pendingTitle; wrapMode: Text.WordWrap; color: hub.ink; font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.ExtraBold }
                                Text { objectName: "pending-device-more"; visible: text.length > 0; text: model.pendingMore; color: hub.muted; font.family: "Cairo"; font.pixelSize: 13 }
                            }
                        }
                        Row {
                            id: pendingButtons
                            spacing: 8
                            PosSecondaryButton {
                                objectName: "pending-device-reject"
                                width: Math.max(96, implicitWidth); height: 44
                                label: hub.dt("devApproval.reject")
                                hasAction: !model.pendingBusy
                                onClicked: model.decide(false)
                            }
                            PosPrimaryButton {
                                objectName: "pending-device-approve"
                                width: Math.max(96, implicitWidth); height: 44
                                label: hub.dt("devApproval.approve")
                                busy: model.pendingBusy
                                hasAction: !model.pendingBusy
                                onClicked: model.decide(true)
                            }
                        }
                    }
                    DevResultLine { objectName: "pending-device-error"; visible: model.pendingError.length > 0; width: parent.width; ok: false; text: model.pendingError }
                }
            }

            // The summary and the two main actions.
            // The buttons keep their place whatever the summary says.
            Item {
                width: parent.width
                height: Math.max(headerSummary.implicitHeight, headerButtons.implicitHeight)
                Row {
                    id: headerSummary
                    spacing: 12
                    anchors.left: parent.left
                    anchors.right: headerButtons.left; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    DevIconTile { icon: model.headerIcon; tint: hub.toneColor(model.headerTone) }
                    // As wide as its longer line, each line across it: a
                    // mirrored screen puts the shorter one on the right too.
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(headerTitle.implicitWidth, headerLine.visible ? headerLine.implicitWidth : 0)
                        Text { id: headerTitle; objectName: "devices-header-title"; width: parent.width; text: model.headerTitle; color: hub.ink; font.family: "Cairo"; font.pixelSize: 20; font.bold: true }
                        Text { id: headerLine; objectName: "devices-header-line"; width: parent.width; visible: text.length > 0; text: model.headerLine; color: hub.muted; font.family: "Cairo"; font.pixelSize: 14 }
                    }
                }
                Row {
                    id: headerButtons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    PosSecondaryButton { objectName: "devices-advanced"; icon: "lock"; label: hub.dt("devHub.advanced"); onClicked: model.pageAdvanced() }
                    PosPrimaryButton { objectName: "devices-connect"; label: hub.dt("devices.connectDevice"); onClicked: model.connectDevice("") }
                }
            }

            // One repair card per broken device.
            Repeater {
                model: model.brokenRows
                delegate: Rectangle {
                    id: card
                    required property string rowId
                    required property string icon
                    required property bool chefHat
                    required property string title
                    required property string word
                    required property string cause
                    required property bool busy
                    required property bool hasResult
                    required property bool resultOk
                    required property string resultText
                    required property bool canReplace
                    required property bool advanced
                    objectName: "devices-broken-" + rowId
                    width: body.width
                    height: cardColumn.implicitHeight + 32
                    radius: 20; color: hub.surface; border.width: 1.5; border.color: hub.danger
                    Column {
                        id: cardColumn
                        x: 16; y: 16; width: parent.width - 32
                        spacing: 10
                        Row {
                            spacing: 12
                            DevIconTile { icon: card.icon; chefHat: card.chefHat; tint: hub.danger }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: card.title; color: hub.ink; font.family: "Cairo"; font.pixelSize: 18; font.bold: true }
                            DevStatePill { anchors.verticalCenter: parent.verticalCenter; label: card.word; tint: hub.danger }
                        }
                        Text { width: parent.width; text: card.cause; wrapMode: Text.WordWrap; color: hub.muted; font.family: "Cairo"; font.pixelSize: 14 }
                        DevResultLine { objectName: "devices-result-" + card.rowId; visible: card.hasResult; width: parent.width; ok: card.resultOk; text: card.resultText }
                        Flow {
                            width: parent.width
                            spacing: 8
                            PosPrimaryButton {
                                objectName: "devices-fix-" + card.rowId
                                icon: "refresh"
                                label: card.busy ? hub.dt("devHub.fixing") : hub.dt("devHub.fix")
                                busy: card.busy
                                hasAction: !card.busy
                                onClicked: model.fix(card.rowId)
                            }
                            PosSecondaryButton {
                                objectName: "devices-replace-" + card.rowId
                                visible: card.canReplace
                                label: hub.dt("devHub.replace")
                                onClicked: model.replace(card.rowId)
                            }
                            PosSecondaryButton {
                                objectName: "devices-card-advanced-" + card.rowId
                                visible: card.advanced
                                label: hub.dt("devHub.advanced")
                                onClicked: model.advanced(card.rowId)
                            }
                        }
                    }
                }
            }

            Text {
                visible: model.showOtherCaption
                width: parent.width
                text: hub.dt("devHub.otherDevices")
                color: hub.muted; font.family: "Cairo"; font.pixelSize: 15; font.bold: true
            }

            // The other devices.
            Rectangle {
                visible: otherRepeater.count > 0
                width: body.width
                height: visible ? otherColumn.implicitHeight + 16 : 0
                radius: 20; color: hub.surface; border.width: 1; border.color: hub.border
                Column {
                    id: otherColumn
                    x: 16; y: 8; width: parent.width - 32
                    Repeater {
                        id: otherRepeater
                        model: model.otherRows
                        delegate: Column {
                            id: row
                            required property int index
                            required property string rowId
                            required property string icon
                            required property bool chefHat
                            required property string title
                            required property string subtitle
                            required property string word
                            required property string tone
                            required property string quickLabel
                            required property bool advanced
                            required property bool busy
                            required property bool hasResult
                            required property bool resultOk
                            required property string resultText
                            required property bool publishPending
                            objectName: "devices-row-" + rowId
                            width: otherColumn.width
                            spacing: 4
                            Rectangle { visible: row.index > 0; width: parent.width; height: 1; color: hub.border }
                            Item {
                                width: parent.width
                                height: Math.max(52, rowText.implicitHeight + 16)
                                DevIconTile { id: rowTile; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; icon: row.icon; chefHat: row.chefHat }
                                Column {
                                    id: rowText
                                    anchors.left: rowTile.right; anchors.leftMargin: 12
                                    anchors.right: rowEnd.left; anchors.rightMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    Text { width: parent.width; text: row.title; elide: Text.ElideRight; color: hub.ink; font.family: "Cairo"; font.pixelSize: 16; font.bold: true }
                                    Text { width: parent.width; text: row.subtitle; maximumLineCount: 2; wrapMode: Text.WordWrap; elide: Text.ElideRight; color: hub.muted; font.family: "Cairo"; font.pixelSize: 13 }
                                    Row {
                                        visible: row.publishPending
                                        objectName: "devices-unsent-" + row.rowId
                                        spacing: 4
                                        KitIcon { width: 16; height: 16; name: "cloud_off"; color: hub.muted }
                                        Text { text: hub.dt("devicePublish.pending"); color: hub.muted; font.family: "Cairo"; font.pixelSize: 12 }
                                    }
                                }
                                Row {
                                    id: rowEnd
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8
                                    DevStatePill { objectName: "devices-pill-" + row.rowId; anchors.verticalCenter: parent.verticalCenter; label: row.word; tint: hub.toneColor(row.tone) }
                                    Item {
                                        width: 132; height: 44
                                        anchors.verticalCenter: parent.verticalCenter
                                        PosSecondaryButton {
                                            objectName: "devices-test-" + row.rowId
                                            visible: row.quickLabel.length > 0
                                            anchors.fill: parent
                                            label: row.busy ? "…" : row.quickLabel
                                            hasAction: !row.busy
                                            onClicked: model.quickTest(row.rowId)
                                        }
                                    }
                                    Item {
                                        width: 48; height: 44
                                        anchors.verticalCenter: parent.verticalCenter
                                        Rectangle {
                                            objectName: "devices-row-advanced-" + row.rowId
                                            visible: row.advanced
                                            anchors.fill: parent; radius: 22; color: "transparent"
                                            Accessible.role: Accessible.Button; Accessible.name: hub.dt("devHub.advanced")
                                            KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "edit_note"; color: hub.muted }
                                            MouseArea { anchors.fill: parent; onClicked: model.advanced(row.rowId) }
                                        }
                                    }
                                }
                            }
                            DevResultLine { objectName: "devices-result-" + row.rowId; visible: row.hasResult; width: parent.width; ok: row.resultOk; text: row.resultText }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "devices-empty"
                visible: model.showEmpty
                width: body.width
                height: visible ? emptyText.implicitHeight + 32 : 0
                radius: 20; color: hub.surface; border.width: 1; border.color: hub.border
                Text { id: emptyText; x: 16; y: 16; width: parent.width - 32; text: hub.dt("devHub.empty"); wrapMode: Text.WordWrap; color: hub.muted; font.family: "Cairo"; font.pixelSize: 15 }
            }

            // The card terminal.
            Rectangle {
                width: body.width
                height: 76
                radius: 20; color: hub.surface; border.width: 1; border.color: hub.border
                DevIconTile { id: terminalTile; anchors.left: parent.left; anchors.leftMargin: 16; anchors.verticalCenter: parent.verticalCenter; icon: "bag" }
                Column {
                    anchors.left: terminalTile.right; anchors.leftMargin: 12
                    anchors.right: terminalEnd.left; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    Text { width: parent.width; text: hub.dt("devHub.terminal.title"); elide: Text.ElideRight; color: hub.ink; font.family: "Cairo"; font.pixelSize: 16; font.bold: true }
                    Text { width: parent.width; text: hub.dt("devHub.terminal.subtitle"); elide: Text.ElideRight; color: hub.muted; font.family: "Cairo"; font.pixelSize: 13 }
                }
                Row {
                    id: terminalEnd
                    anchors.right: parent.right; anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    DevStatePill { objectName: "devices-card-terminal-state"; anchors.verticalCenter: parent.verticalCenter; label: { void hub.rev; return model.terminalValue } tint: model.terminalOn ? hub.toneColor("warn") : hub.muted }
                    PosSecondaryButton { objectName: "devices-card-terminal"; label: hub.dt("devHub.terminal.open"); onClicked: model.openCardTerminal() }
                }
            }

            // The kitchen screens on the LAN: the link's switch, what it is
            // doing, the pairing code and the till's address.
            Rectangle {
                objectName: "devices-lan"
                visible: model.kitchenShown
                width: body.width
                height: visible ? lanColumn.implicitHeight + 32 : 0
                radius: 20; color: hub.surface; border.width: 1; border.color: hub.border
                Column {
                    id: lanColumn
                    x: 16; y: 16; width: parent.width - 32
                    spacing: 12
                    Item {
                        width: parent.width
                        height: Math.max(52, lanText.implicitHeight)
                        DevIconTile { id: lanTile; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; icon: "restaurant"; chefHat: true }
                        Column {
                            id: lanText
                            anchors.left: lanTile.right; anchors.leftMargin: 12
                            anchors.right: lanEnd.left; anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            Text { width: parent.width; text: hub.dt("lanLink.title"); elide: Text.ElideRight; color: hub.ink; font.family: "Cairo"; font.pixelSize: 16; font.bold: true }
                            Text { width: parent.width; text: hub.dt("lanLink.subtitle"); maximumLineCount: 2; wrapMode: Text.WordWrap; elide: Text.ElideRight; color: hub.muted; font.family: "Cairo"; font.pixelSize: 13 }
                        }
                        Row {
                            id: lanEnd
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            DevStatePill { objectName: "devices-lan-state"; anchors.verticalCenter: parent.verticalCenter; label: { void hub.rev; return lan.word } tint: hub.toneColor(lan.tone) }
                            Switch {
                                objectName: "devices-lan-switch"
                                anchors.verticalCenter: parent.verticalCenter
                                Accessible.name: hub.dt("lanLink.switch")
                                checked: lan.enabled
                                onToggled: lan.setOn(checked)
                            }
                        }
                    }
                    Text {
                        objectName: "devices-lan-line"
                        visible: text.length > 0
                        width: parent.width
                        text: { void hub.rev; return lan.line }
                        wrapMode: Text.WordWrap
                        color: lan.tone === "bad" ? hub.danger : hub.muted
                        font.family: "Cairo"; font.pixelSize: 14
                    }
                    Item {
                        visible: lan.enabled
                        width: parent.width
                        height: visible ? Math.max(codeColumn.implicitHeight, 48) : 0
                        Column {
                            id: codeColumn
                            anchors.left: parent.left
                            anchors.right: lanRotate.left; anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text { text: hub.dt("lanLink.codeLabel") + " · " + hub.dt("lanLink.codeHint"); width: parent.width; elide: Text.ElideRight; color: hub.muted; font.family: "Cairo"; font.pixelSize: 13 }
                            Text { objectName: "devices-lan-code"; width: parent.width; text: lan.code; color: hub.ink; font.family: "Cairo"; font.pixelSize: 30; font.bold: true; font.letterSpacing: 2; horizontalAlignment: Text.AlignLeft }
                            Text { objectName: "devices-lan-address"; text: { void hub.rev; return lan.address } width: parent.width; elide: Text.ElideRight; color: hub.muted; font.family: "Cairo"; font.pixelSize: 13 }
                        }
                        PosSecondaryButton {
                            id: lanRotate
                            objectName: "devices-lan-rotate"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            label: hub.dt("lanLink.rotate")
                            hasAction: lan.canRotate
                            onClicked: lan.rotate()
                        }
                    }
                    // The kitchen screens heard from, 20 at most.
                    Column {
                        objectName: "devices-lan-screens"
                        visible: lan.enabled
                        width: parent.width
                        spacing: 4
                        Text { objectName: "devices-lan-screens-line"; width: parent.width; text: { void hub.rev; return lan.screensLine } elide: Text.ElideRight; color: hub.muted; font.family: "Cairo"; font.pixelSize: 13 }
                        Repeater {
                            model: lan.screens
                            delegate: Item {
                                objectName: "devices-lan-screen-" + index
                                width: parent ? parent.width : 0
                                height: 28
                                KitIcon { id: screenIcon; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "connected_tv"; color: hub.muted }
                                Text { anchors.left: screenIcon.right; anchors.leftMargin: 8; anchors.right: screenSeen.left; anchors.rightMargin: 8; anchors.verticalCenter: parent.verticalCenter; text: model.name + " · " + model.address; elide: Text.ElideRight; color: hub.ink; font.family: "Cairo"; font.pixelSize: 14 }
                                Text { id: screenSeen; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: model.seen; color: hub.muted; font.family: "Cairo"; font.pixelSize: 13 }
                            }
                        }
                    }
                }
            }

            // When the devices were last checked.
            Row {
                anchors.left: parent.left
                spacing: 8
                KitIcon { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "schedule"; color: hub.muted }
                Text { objectName: "devices-last-check"; anchors.verticalCenter: parent.verticalCenter; text: { void hub.rev; return model.footerText } color: hub.muted; font.family: "Cairo"; font.pixelSize: 14 }
                PosSecondaryButton {
                    objectName: "devices-recheck"
                    label: model.spinning ? "…" : hub.dt("devHub.recheck")
                    hasAction: !model.checking
                    onClicked: model.check()
                }
            }
        }
    }

    // The hub's advanced page: a sheet from the bottom.
    Popup {
        id: advancedSheet
        objectName: "devices-advanced-sheet"
        parent: hub
        visible: model.advancedOpen
        onClosed: model.closeAdvanced()
        modal: true
        width: Math.min(hub.width, 560)
        x: (hub.width - width) / 2
        y: hub.height - height
        padding: 16
        background: Rectangle { color: hub.surface; radius: 24 }
        contentItem: Column {
            spacing: 4
            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 4; radius: 2; color: hub.border }
            Repeater {
                // Made at each opening, so its entries exist only while it shows.
                model: !model.advancedOpen ? [] : [
                    { key: "receipt-layout", text: "devices.receiptLayout", icon: "print", shown: true },
                    { key: "add-by-address", text: "devHub.sheet.addByAddress", icon: "search", shown: true },
                    { key: "card-terminal", text: "devHub.sheet.cardTerminal", icon: "bag", shown: true },
                    { key: "scale", text: "devHub.sheet.scale", icon: "store", shown: model.scaleEnabled }
                ]
                delegate: Rectangle {
                    required property var modelData
                    objectName: "devices-sheet-" + modelData.key
                    visible: modelData.shown
                    width: advancedSheet.availableWidth; height: visible ? 52 : 0
                    color: "transparent"
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        KitIcon { width: 22; height: 22; name: modelData.icon; color: hub.ink }
                        Text { text: modelData.key === "receipt-layout" ? Tr.t(modelData.text) : hub.dt(modelData.text); color: hub.ink; font.family: "Cairo"; font.pixelSize: 16 }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            if (modelData.key === "receipt-layout") model.openReceiptLayout()
                            else if (modelData.key === "add-by-address") model.addPrinterByAddress()
                            else if (modelData.key === "card-terminal") model.openCardTerminal()
                            else model.openScaleSettings()
                        }
                    }
                }
            }
        }
    }

    // The scanner's quick test.
    Popup {
        id: scannerDialog
        objectName: "devices-scanner-test"
        parent: hub
        visible: model.scannerCard !== null
        onClosed: model.closeScannerTest()
        modal: true
        closePolicy: Popup.NoAutoClose
        readonly property bool narrow: hub.width < 640
        width: narrow ? hub.width : Math.min(900, hub.width)
        height: narrow ? hub.height : Math.max(420, Math.min(720, hub.height * 0.88))
        x: (hub.width - width) / 2
        y: (hub.height - height) / 2
        Overlay.modal: Rectangle { color: "#610B142D" }
        background: Rectangle { color: hub.surface; radius: scannerDialog.narrow ? 0 : 24 }
        contentItem: Item {
            Rectangle {
                objectName: "devices-scanner-close"
                anchors.right: parent.right
                width: 40; height: 40; radius: 20; color: "transparent"
                Accessible.role: Accessible.Button; Accessible.name: ScanTexts.t("close")
                KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "close"; color: hub.ink }
                MouseArea { anchors.fill: parent; onClicked: model.closeScannerTest() }
            }
            Flickable {
                anchors.top: parent.top; anchors.topMargin: 44
                anchors.bottom: scannerRule.top
                width: parent.width
                clip: true
                contentHeight: scannerPanel.implicitHeight
                ScannerTestPanel { id: scannerPanel; width: parent.width; testCard: model.scannerCard }
            }
            Rectangle { id: scannerRule; anchors.bottom: scannerDone.top; anchors.bottomMargin: 12; width: parent.width; height: 1; color: hub.border }
            PosPrimaryButton {
                id: scannerDone
                objectName: "devices-scanner-done"
                anchors.bottom: parent.bottom; anchors.right: parent.right
                height: 56
                label: hub.dt("devHub.scanTest.done")
                onClicked: model.closeScannerTest()
            }
        }
    }

    ConnectDeviceDialog {
        flow: hub.connect ? hub.connect.flow : null
        onCardTerminalAsked: model.openCardTerminal()
    }

    // A printer's own drawer, from its row's advanced action.
    PrinterDrawer {
        drawer: model.printerDrawer
    }
}
