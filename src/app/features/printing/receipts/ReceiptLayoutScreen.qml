import QtQuick
import QtQuick.Controls
import Velmora

// "/receipt-layout": how this till's receipts are laid out. The template is
// designed on the store's dashboard; here the cashier sees what it prints and
// what is locked, a sample receipt, and picks this device's paper width.
FocusScope {
    id: page
    objectName: "page.ReceiptLayoutScreen"
    focus: true
    readonly property bool wide: width >= 820

    LayoutMirroring.enabled: vm.arabic
    LayoutMirroring.childrenInherit: true

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape) {
            event.accepted = true
            if (AppRouter.canPop()) AppRouter.pop()
        }
    }

    ReceiptLayoutModel {
        id: vm
        till: ReceiptLayoutTill
    }

    Rectangle { anchors.fill: parent; color: AppTokens.canvas }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: AppTokens.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppTokens.border }
        Item {
            objectName: "receipt-layout-back"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.role: Accessible.Button
            KitIcon {
                anchors.centerIn: parent
                width: 24; height: 24
                name: "arrow_back"
                mirrored: vm.arabic
                color: AppTokens.ink
            }
            MouseArea { anchors.fill: parent; onClicked: if (AppRouter.canPop()) AppRouter.pop() }
        }
        Text {
            objectName: "receipt-layout-title"
            anchors.centerIn: parent
            text: vm.text("Receipt layout")
            color: AppTokens.ink
            font.family: "Cairo"
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Item {
            objectName: "receipt-layout-refresh"
            readonly property bool enabledNow: !vm.refreshing && !vm.loading
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.role: Accessible.Button
            Accessible.name: vm.text("Refresh from the dashboard")
            ToolTip.visible: refreshArea.containsMouse
            ToolTip.delay: 600
            ToolTip.text: vm.text("Refresh from the dashboard")
            KitIcon {
                visible: !vm.refreshing
                anchors.centerIn: parent
                width: 24; height: 24
                name: "refresh"
                color: parent.enabledNow ? AppTokens.ink : AppTokens.inkMuted
            }
            BusyIndicator {
                visible: vm.refreshing
                running: vm.refreshing
                anchors.centerIn: parent
                width: 22; height: 22
            }
            MouseArea {
                id: refreshArea
                anchors.fill: parent
                hoverEnabled: true
                enabled: parent.enabledNow
                onClicked: vm.refresh()
            }
        }
    }

    BusyIndicator {
        objectName: "receipt-layout-loading"
        anchors.centerIn: parent
        visible: vm.loading
        running: vm.loading
    }

    Flickable {
        id: flick
        visible: !vm.loading
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: body.height + 32
        boundsBehavior: Flickable.StopAtBounds

        Grid {
            id: body
            x: 16; y: 16
            width: flick.width - 32
            columns: page.wide ? 2 : 1
            columnSpacing: 24
            rowSpacing: 24

            // The information panel.
            Column {
                id: info
                objectName: "receipt-layout-panel"
                width: page.wide ? body.width - 400 - body.columnSpacing : body.width
                spacing: 14

                Rectangle {
                    width: parent.width
                    height: dashCol.implicitHeight + 28
                    radius: 14
                    color: AppTokens.surface
                    border.color: AppTokens.border
                    Row {
                        x: 14; y: 14
                        width: parent.width - 28
                        spacing: 12
                        KitIcon { width: 24; height: 24; name: "store"; color: AppTokens.brand }
                        Column {
                            id: dashCol
                            width: parent.width - 36
                            spacing: 10
                            Text {
                                width: parent.width
                                wrapMode: Text.WordWrap
                                text: vm.text("The receipt is designed in the store dashboard (Settings → Receipt & printers) and reaches every device in the branch. This device only shows it.")
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 14
                            }
                            PosSecondaryButton {
                                objectName: "receipt-layout-open-dashboard"
                                label: vm.text("Open the dashboard")
                                onClicked: vm.openDashboard()
                            }
                        }
                    }
                }

                ReceiptLayoutBanner {
                    objectName: "receipt-layout-load-failed"
                    visible: vm.loadFailed
                    width: parent.width
                    icon: "info"
                    tint: AppTokens.inkMuted
                    text: vm.text("Couldn't read the saved layout — showing the default until this device reconnects.")
                }
                ReceiptLayoutBanner {
                    objectName: "receipt-layout-vat-banner"
                    visible: vm.vatBanner
                    width: parent.width
                    icon: "warning"
                    tint: AppTokens.warning
                    text: vm.text("Add the store VAT number in the dashboard so the slip becomes a tax invoice with the ZATCA QR.")
                }

                ReceiptLayoutHeading { text: vm.text("Paper width on this device") }
                Row {
                    objectName: "receipt-layout-paper"
                    spacing: 0
                    Repeater {
                        model: [{ key: "mm80", label: vm.text("80 mm") }, { key: "mm58", label: vm.text("58 mm") }]
                        delegate: Rectangle {
                            required property var modelData
                            readonly property bool selected: vm.paper === modelData.key
                            objectName: "receipt-layout-paper." + modelData.key
                            width: 110; height: 40
                            radius: 10
                            color: selected ? AppTokens.brand : AppTokens.surface
                            border.color: selected ? AppTokens.brand : AppTokens.border
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: modelData.label
                            Accessible.checked: selected
                            Text {
                                anchors.centerIn: parent
                                text: parent.modelData.label
                                color: parent.selected ? "white" : AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                            }
                            MouseArea { anchors.fill: parent; onClicked: vm.choosePaper(parent.modelData.key) }
                        }
                    }
                }
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: vm.text("Applies to this printer only; it does not change the receipt elsewhere.")
                    color: AppTokens.inkMuted
                    font.family: "Cairo"; font.pixelSize: 13
                }

                ReceiptLayoutHeading { text: vm.text("Printed on the receipt") }
                Repeater {
                    model: vm.printedRows
                    delegate: ReceiptLayoutStatusRow { width: info.width }
                }
                Text {
                    objectName: "receipt-layout-no-link"
                    visible: vm.qrNoLinkLine
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: vm.text("No store link set, so the receipt prints without a QR.")
                    color: AppTokens.inkMuted
                    font.family: "Cairo"; font.pixelSize: 13
                }

                ReceiptLayoutHeading { text: vm.text("Receipt footer") }
                Repeater {
                    model: vm.footerRows
                    delegate: ReceiptLayoutStatusRow { width: info.width }
                }

                Repeater {
                    model: vm.lockLines
                    delegate: Text {
                        required text
                        objectName: "receipt-layout-lock-line"
                        width: info.width
                        wrapMode: Text.WordWrap
                        color: AppTokens.inkMuted
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                }
            }

            // The sample receipt.
            Column {
                width: page.wide ? 400 : body.width
                spacing: 10
                ReceiptLayoutHeading { text: vm.text("Preview") }
                ReceiptTemplatePreview {
                    anchors.horizontalCenter: parent.horizontalCenter
                    layout: vm
                }
            }
        }
    }
}
