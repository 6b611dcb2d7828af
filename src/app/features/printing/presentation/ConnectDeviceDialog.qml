import QtQuick
import QtQuick.Controls
import Velmora

// The connect-device wizard over the window: a tap outside does not close
// it; full screen on a narrow window, else 900 wide (less the margins on a
// window narrower than that) and 88 % of the height
// kept between 420 and 720.
Popup {
    id: dialog
    property ConnectDeviceFlow flow: null
    // The card terminal step's button: its settings sheet opens over the
    // wizard, which stays where it was.
    signal cardTerminalAsked()
    readonly property int rev: Tr.revision
    function dt(key, args) { void Tr.revision; return DevUi.t(key, args === undefined ? [] : args) }
    readonly property bool narrow: (parent ? parent.width : 0) < 640
    readonly property color muted: ColorManager.mutedOr("#5F6A87")
    readonly property color ink: ColorManager.inkOr("#FF0F1B3D")
    readonly property color brand: ColorManager.blueMainColor

    objectName: "connect-device-dialog"
    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: flow !== null && !flow.awayOnPage
    padding: 0
    readonly property real areaWidth: parent ? parent.width : 0
    readonly property real areaHeight: parent ? parent.height : 0
    width: narrow ? areaWidth : Math.min(900, areaWidth - 48)
    height: narrow ? areaHeight : Math.max(420, Math.min(720, areaHeight * 0.88))
    x: narrow ? 0 : (areaWidth - width) / 2
    y: narrow ? 0 : (areaHeight - height) / 2
    Overlay.modal: Rectangle { color: "#610B142D" }

    background: Rectangle { color: ColorManager.surfaceOr("#FFFFFF"); radius: dialog.narrow ? 0 : 24 }

    contentItem: Item {
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        // Header
        Item {
            id: header
            width: parent.width; height: 72
            Column {
                anchors.left: parent.left; anchors.leftMargin: 24; anchors.right: parent.right; anchors.rightMargin: 72
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text { width: parent.width; objectName: "connect-title"; text: dialog.dt("connect.title"); color: dialog.ink; font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.ExtraBold }
                Row {
                    anchors.left: parent.left
                    spacing: 8
                    Text { objectName: "connect-step"; text: dialog.flow ? dialog.dt("connect.stepOf", [String(dialog.flow.step)]) : ""; color: dialog.muted; font.family: "Cairo"; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                    Repeater {
                        model: 3
                        Rectangle { width: 22; height: 4; radius: 2; anchors.verticalCenter: parent.verticalCenter
                            color: dialog.flow && index < dialog.flow.step ? dialog.brand : ColorManager.borderOr("#E3E7EF") }
                    }
                }
            }
            Rectangle {
                objectName: "connect-close"
                anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
                width: 40; height: 40; radius: 20; color: "transparent"
                Accessible.role: Accessible.Button; Accessible.name: dialog.dt("connect.close")
                KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "close"; color: dialog.ink }
                MouseArea { anchors.fill: parent; onClicked: dialog.flow.close() }
            }
        }
        Rectangle { id: topRule; anchors.top: header.bottom; width: parent.width; height: 1; color: ColorManager.borderOr("#E3E7EF") }

        Flickable {
            id: body
            anchors.top: topRule.bottom; anchors.bottom: bottomRule.top
            width: parent.width
            clip: true
            contentHeight: bodyColumn.implicitHeight + 40
            Column {
                id: bodyColumn
                x: 24; y: 20
                width: body.width - 48
                spacing: 12

                // Step 1: the kinds.
                Column {
                    visible: dialog.flow && dialog.flow.kind === ""
                    width: parent.width
                    spacing: 12
                    Text { width: parent.width; text: dialog.dt("connect.kindsTitle"); color: dialog.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold }
                    Text { width: parent.width; text: dialog.dt("connect.kindsLine"); color: dialog.muted; font.family: "Cairo"; font.pixelSize: 14 }
                    Flow {
                        id: kindGrid
                        width: parent.width
                        spacing: 12
                        readonly property int columns: width >= 760 ? 4 : width >= 480 ? 3 : 2
                        Repeater {
                            model: dialog.flow ? dialog.flow.kinds : null
                            delegate: Rectangle {
                                required property string kind
                                required property string title
                                required property string subtitle
                                required property string icon
                                required property bool byCode
                                objectName: "connect-kind-" + kind
                                width: (kindGrid.width - 12 * (kindGrid.columns - 1)) / kindGrid.columns
                                height: 148; radius: 16
                                color: ColorManager.surfaceOr("#FFFFFF")
                                border.width: 1; border.color: ColorManager.borderOr("#E3E7EF")
                                DevIconTile { anchors.left: parent.left; anchors.leftMargin: 14; y: 14; icon: parent.icon }
                                DevStatePill { visible: byCode; anchors.right: parent.right; anchors.rightMargin: 14; y: 14; label: dialog.dt("connect.byCode"); tint: dialog.brand }
                                Column {
                                    anchors.left: parent.left; anchors.leftMargin: 14; anchors.bottom: parent.bottom; anchors.bottomMargin: 14; width: parent.width - 28
                                    Text { width: parent.width; text: title; color: dialog.ink; font.family: "Cairo"; font.pixelSize: 17; font.bold: true }
                                    Text { text: subtitle; width: parent.width; elide: Text.ElideRight; color: dialog.muted; font.family: "Cairo"; font.pixelSize: 13 }
                                }
                                MouseArea { anchors.fill: parent; onClicked: dialog.flow.choose(kind) }
                            }
                        }
                    }
                }

                // The steps of the other kinds, each built when first shown.
                Loader {
                    width: parent.width
                    active: dialog.flow !== null && dialog.flow.kind === "scale"
                    visible: active
                    sourceComponent: Component { ConnectScaleStep { flow: dialog.flow } }
                }
                Loader {
                    width: parent.width
                    active: dialog.flow !== null && dialog.flow.kind === "drawer"
                    visible: active
                    sourceComponent: Component { ConnectDrawerStep { flow: dialog.flow } }
                }
                Loader {
                    width: parent.width
                    active: dialog.flow !== null && dialog.flow.kind === "scanner"
                    visible: active
                    sourceComponent: Component { ScannerTestPanel { testCard: dialog.flow.scannerCard } }
                }
                Loader {
                    width: parent.width
                    active: dialog.flow !== null && dialog.flow.kind === "payment"
                    visible: active
                    sourceComponent: Component { ConnectPaymentStep { flow: dialog.flow; onSettingsAsked: dialog.cardTerminalAsked() } }
                }

                Loader {
                    width: parent.width
                    active: dialog.flow !== null && (dialog.flow.kind === "customerDisplay" || dialog.flow.kind === "orderBoard")
                    visible: active
                    sourceComponent: Component { ConnectScreenStep { flow: dialog.flow } }
                }

                // Step 2 of the printer: pick it.
                Column {
                    id: pick
                    visible: dialog.flow && dialog.flow.kind === "printer" && dialog.flow.step === 2
                    width: parent.width
                    spacing: 10
                    Item {
                        width: parent.width; height: Math.max(titles.implicitHeight, 40)
                        Column {
                            id: titles
                            anchors.left: parent.left
                            width: parent.width - 140
                            Text { width: parent.width; objectName: "connect-search-title"; text: dialog.flow ? dialog.flow.searchTitle : ""; color: dialog.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold }
                            Text { text: dialog.flow ? dialog.flow.searchSubtitle : ""; width: parent.width; wrapMode: Text.WordWrap; color: dialog.muted; font.family: "Cairo"; font.pixelSize: 14 }
                        }
                        BusyIndicator { visible: dialog.flow && dialog.flow.looking; running: visible; width: 28; height: 28; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            objectName: "connect-search-again"
                            visible: dialog.flow && !dialog.flow.looking
                            anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                            text: dialog.dt("connect.searchAgain"); color: dialog.brand; font.family: "Cairo"; font.pixelSize: 14; font.bold: true
                            MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: dialog.flow.rescan() }
                        }
                    }
                    Repeater {
                        model: dialog.flow ? dialog.flow.candidates : null
                        delegate: Rectangle {
                            required property string key
                            required property string name
                            required property string detail
                            required property bool lan
                            required property bool selected
                            required property bool rtl
                            objectName: "connect-candidate-" + key
                            width: pick.width; height: Math.max(76, info.implicitHeight + 24); radius: 14
                            color: selected ? Qt.rgba(dialog.brand.r, dialog.brand.g, dialog.brand.b, 0.06) : "transparent"
                            border.width: selected ? 2 : 1
                            border.color: selected ? dialog.brand : ColorManager.borderOr("#E3E7EF")
                            DevIconTile { id: rowTile; anchors.left: parent.left; anchors.leftMargin: 12; anchors.verticalCenter: parent.verticalCenter; icon: lan ? "print" : "device_hub" }
                            Column {
                                id: info
                                anchors.left: rowTile.right; anchors.leftMargin: 12; anchors.right: mark.left; anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                Text { objectName: "connect-candidate-name"; text: name; width: parent.width; elide: Text.ElideRight; color: dialog.ink; font.family: "Cairo"; font.pixelSize: 16; font.bold: true
                                    horizontalAlignment: rtl ? Text.AlignRight : Text.AlignLeft }
                                Text { objectName: "connect-candidate-detail"; text: detail; width: parent.width; elide: Text.ElideRight; color: dialog.muted; font.family: "Cairo"; font.pixelSize: 13 }
                            }
                            Rectangle {
                                id: mark
                                anchors.right: parent.right; anchors.rightMargin: 14; anchors.verticalCenter: parent.verticalCenter
                                width: 22; height: 22; radius: 11
                                color: selected ? dialog.brand : "transparent"
                                border.width: selected ? 0 : 2; border.color: ColorManager.borderOr("#C9CFDB")
                                KitIcon { visible: selected; anchors.centerIn: parent; width: 16; height: 16; name: "check"; color: "white" }
                            }
                            MouseArea { anchors.fill: parent; onClicked: dialog.flow.selectCandidate(key) }
                        }
                    }
                    // What it prints.
                    Column {
                        visible: dialog.flow && dialog.flow.hasSelection
                        width: parent.width
                        spacing: 10
                        Text { width: parent.width; text: dialog.dt("connect.role.title"); color: dialog.ink; font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold }
                        Text { objectName: "connect-receipt-down"; visible: dialog.flow && dialog.flow.receiptDownWarning; text: dialog.dt("connect.role.receiptDown"); color: ColorManager.warningOr("#92400E"); font.family: "Cairo"; font.pixelSize: 14 }
                        Flow {
                            id: roleGrid
                            width: parent.width
                            spacing: 10
                            readonly property int count: dialog.flow ? dialog.flow.roles.count : 0
                            readonly property int columns: width < 560 ? 1 : (count < 4 ? Math.max(count, 1) : 2)
                            Repeater {
                                model: dialog.flow ? dialog.flow.roles : null
                                delegate: Rectangle {
                                    required property string role
                                    required property string label
                                    required property string line
                                    required property bool chosen
                                    objectName: "connect-role-" + role
                                    width: (roleGrid.width - 10 * (roleGrid.columns - 1)) / roleGrid.columns
                                    height: Math.max(72, roleText.implicitHeight + 24); radius: 14
                                    color: chosen ? Qt.rgba(dialog.brand.r, dialog.brand.g, dialog.brand.b, 0.08) : ColorManager.surfaceOr("#FFFFFF")
                                    border.width: chosen ? 2 : 1
                                    border.color: chosen ? dialog.brand : ColorManager.borderOr("#E3E7EF")
                                    Column {
                                        id: roleText
                                        anchors.left: parent.left; anchors.leftMargin: 14; width: parent.width - 28; anchors.verticalCenter: parent.verticalCenter
                                        Text { width: parent.width; text: label; color: dialog.ink; font.family: "Cairo"; font.pixelSize: 15; font.bold: true }
                                        Text { text: line; width: parent.width; wrapMode: Text.WordWrap; color: dialog.muted; font.family: "Cairo"; font.pixelSize: 13 }
                                    }
                                    MouseArea { anchors.fill: parent; onClicked: dialog.flow.chooseRole(role) }
                                }
                            }
                        }
                        Text { objectName: "connect-receipt-mode"; visible: dialog.flow && dialog.flow.receiptModeWarning; width: parent.width; wrapMode: Text.WordWrap
                            text: dialog.dt("connect.role.receiptMode"); color: ColorManager.warningOr("#92400E"); font.family: "Cairo"; font.pixelSize: 13 }
                    }
                    // The address entry.
                    Text {
                        objectName: "connect-manual-open"
                        anchors.left: parent.left
                        visible: dialog.flow && !dialog.flow.manualOpen
                        text: dialog.dt("connect.manual.open"); color: dialog.brand; font.family: "Cairo"; font.pixelSize: 14; font.bold: true
                        MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: dialog.flow.openManual() }
                    }
                    Row {
                        visible: dialog.flow && dialog.flow.manualOpen
                        width: parent.width
                        spacing: 10
                        TextField {
                            id: address
                            objectName: "connect-manual-address"
                            width: parent.width - findButton.width - 10
                            height: 48
                            placeholderText: "192.168.1.50"
                            LayoutMirroring.enabled: false
                            horizontalAlignment: TextInput.AlignLeft
                            inputMethodHints: Qt.ImhUrlCharactersOnly
                            font.family: "Cairo"; font.pixelSize: 15
                            Accessible.name: dialog.dt("connect.manual.label")
                            onAccepted: dialog.flow.addManual(text)
                        }
                        PosSecondaryButton {
                            id: findButton
                            objectName: "connect-manual-find"
                            label: dialog.dt("connect.manual.find")
                            onClicked: dialog.flow.addManual(address.text)
                        }
                    }
                    // How to connect.
                    Column {
                        id: howTo
                        width: parent.width
                        spacing: 6
                        property bool open: dialog.flow ? dialog.flow.howToExpanded : false
                        Text {
                            objectName: "connect-howto"
                            width: parent.width
                            text: dialog.dt("connect.howTo.title"); color: dialog.ink; font.family: "Cairo"; font.pixelSize: 15; font.bold: true
                            MouseArea { anchors.fill: parent; onClicked: howTo.open = !howTo.open }
                        }
                        Repeater {
                            model: howTo.open ? ["lan", "usb", "star"] : []
                            delegate: Column {
                                required property string modelData
                                width: howTo.width
                                Text { width: parent.width; text: dialog.dt("connect.howTo." + modelData + "Title"); color: dialog.ink; font.family: "Cairo"; font.pixelSize: 14; font.bold: true }
                                Text {
                                    objectName: "connect-howto-" + modelData
                                    text: dialog.dt("connect.howTo." + modelData)
                                    width: parent.width; wrapMode: Text.WordWrap; color: dialog.muted; font.family: "Cairo"; font.pixelSize: 13
                                }
                            }
                        }
                    }
                    DevResultLine {
                        objectName: "connect-pick-result"
                        visible: dialog.flow && dialog.flow.hasResult
                        width: parent.width
                        ok: dialog.flow ? dialog.flow.resultOk : false
                        text: dialog.flow ? dialog.flow.resultText : ""
                    }
                }

                // Step 3 of the printer: the test.
                Column {
                    id: test
                    visible: dialog.flow && dialog.flow.kind === "printer" && dialog.flow.step === 3
                    width: parent.width
                    spacing: 10
                    Text { width: parent.width; text: dialog.dt("connect.test.title"); color: dialog.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold }
                    Text { width: parent.width; visible: text.length > 0; text: dialog.flow ? dialog.flow.testSubtitle : ""; color: dialog.muted; font.family: "Cairo"; font.pixelSize: 14 }
                    Row {
                        visible: dialog.flow && dialog.flow.busy
                        anchors.left: parent.left
                        spacing: 10
                        BusyIndicator { running: parent.visible; width: 24; height: 24 }
                        Text { objectName: "connect-test-saving"; text: dialog.dt("connect.test.saving"); color: dialog.muted; font.family: "Cairo"; font.pixelSize: 14; anchors.verticalCenter: parent.verticalCenter }
                    }
                    DevResultLine {
                        objectName: "connect-test-result"
                        visible: dialog.flow && dialog.flow.hasResult
                        width: parent.width
                        ok: dialog.flow ? dialog.flow.resultOk : false
                        text: dialog.flow ? dialog.flow.resultText : ""
                    }
                    Column {
                        visible: dialog.flow && dialog.flow.askSlip
                        width: parent.width
                        spacing: 10
                        Text { width: parent.width; text: dialog.dt("connect.slip.question"); color: dialog.ink; font.family: "Cairo"; font.pixelSize: 16; font.bold: true }
                        Row {
                            anchors.left: parent.left
                            spacing: 10
                            PosPrimaryButton { objectName: "connect-slip-yes"; label: dialog.dt("connect.slip.yes"); onClicked: dialog.flow.answerSlip(true) }
                            PosSecondaryButton { objectName: "connect-slip-no"; label: dialog.dt("connect.slip.no"); onClicked: dialog.flow.answerSlip(false) }
                        }
                    }
                }
            }
        }

        Rectangle { id: bottomRule; anchors.bottom: footer.top; width: parent.width; height: 1; color: ColorManager.borderOr("#E3E7EF") }
        Item {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width; height: 88
            PosSecondaryButton {
                objectName: "connect-back"
                visible: dialog.flow && dialog.flow.step >= 2
                hasAction: dialog.flow ? !dialog.flow.busy : false
                anchors.left: parent.left; anchors.leftMargin: 24; anchors.verticalCenter: parent.verticalCenter
                label: dialog.dt("connect.back")
                onClicked: dialog.flow.back()
            }
            PosPrimaryButton {
                objectName: "connect-primary"
                visible: dialog.flow && dialog.flow.primaryLabel.length > 0
                hasAction: dialog.flow ? dialog.flow.primaryEnabled : false
                busy: dialog.flow ? dialog.flow.busy : false
                anchors.right: parent.right; anchors.rightMargin: 24; anchors.verticalCenter: parent.verticalCenter
                width: Math.max(132, implicitWidth)
                label: dialog.flow ? dialog.flow.primaryLabel : ""
                onClicked: dialog.flow.primary()
            }
        }
    }
}
