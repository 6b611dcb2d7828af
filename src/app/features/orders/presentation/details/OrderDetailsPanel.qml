import QtQuick
import QtQuick.Controls
import Velmora

// The order details dialog's content over an OrderDetailsDialog (`dialog`):
// the header, the scrolling body (information cards, courses, notes,
// timeline and the items card; side by side when `wide`) and the actions
// bar. The modal dialog wraps it; the orders grid's side panel shows it
// alone, 440 wide.
Item {
    id: panel
    objectName: "order.details"
    property var dialog
    property bool wide: true
    readonly property var c: VoDialogKit.colors
    readonly property color muted: c.body
    readonly property color ink: c.title
    implicitHeight: header.height + bodyColumn.implicitHeight + 32 + bar.implicitHeight + 2

    // Header.
    Row {
        id: header
        x: 20; y: 12
        width: parent.width - 40
        height: 52
        spacing: 8
        Text {
            id: titleText
            objectName: "order-details-title"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - badges.width - closeKey.width - 16
            text: panel.dialog ? panel.dialog.title : ""
            color: panel.ink
            font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Row {
            id: badges
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            DemoOrderBadge {
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.dialog && panel.dialog.demo
            }
            AwaitingPaymentBadge {
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.dialog && panel.dialog.awaitingPayment
            }
            AppBadge {
                objectName: "order-details-status"
                anchors.verticalCenter: parent.verticalCenter
                label: panel.dialog ? panel.dialog.statusText : ""
                variant: panel.dialog ? panel.dialog.statusVariant : "neutral"
            }
        }
        Rectangle {
            id: closeKey
            objectName: "order-details-close"
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40; radius: 20
            color: "transparent"
            KitIcon { anchors.centerIn: parent; width: 24; height: 24; name: "close"; color: panel.muted }
            MouseArea { anchors.fill: parent; onClicked: panel.dialog.close() }
        }
    }
    Rectangle { id: topLine; y: header.y + header.height + 4; width: parent.width; height: 1; color: panel.c.border }

    Flickable {
        id: body
        anchors { top: topLine.bottom; bottom: bar.top; left: parent.left; right: parent.right; bottomMargin: 1 }
        clip: true
        contentHeight: bodyColumn.implicitHeight + 32
        interactive: contentHeight > height
        Grid {
            id: bodyColumn
            x: 20; y: 16
            width: parent.width - 40
            columns: panel.wide ? 2 : 1
            columnSpacing: 12; rowSpacing: 12

            // Information column.
            Column {
                id: infoColumn
                width: panel.wide ? (bodyColumn.width - 12) / 2 : bodyColumn.width
                spacing: 8
                Rectangle {
                    objectName: "order-pickup-code"
                    visible: panel.dialog && panel.dialog.pickupCode.length > 0
                    width: parent.width; height: visible ? pickup.implicitHeight + 20 : 0
                    radius: 12
                    color: AppTokens.brand
                    Column {
                        id: pickup
                        anchors.centerIn: parent
                        spacing: 2
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: Tr.t("Store pickup code"); color: "white"; font.family: "Cairo"; font.pixelSize: 13 }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            LayoutMirroring.enabled: false
                            text: panel.dialog ? panel.dialog.pickupCode : ""
                            color: "white"; font.family: "monospace"; font.pixelSize: 28; font.weight: Font.ExtraBold; font.letterSpacing: 4
                        }
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: Tr.t("Read this code to the driver"); color: "white"; font.family: "Cairo"; font.pixelSize: 12 }
                    }
                }
                Repeater {
                    model: panel.dialog ? panel.dialog.infoRows : null
                    delegate: Item {
                        id: infoRow
                        required property string kind
                        required property string label
                        required property string value
                        width: infoColumn.width
                        height: kind === "divider" ? 9 : Math.max(rowLabel.implicitHeight, rowValue.implicitHeight) + (kind === "card" ? 10 : 4)
                        Rectangle { visible: infoRow.kind === "divider"; anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: panel.c.border }
                        Rectangle {
                            visible: infoRow.kind === "event"
                            anchors.left: parent.left; anchors.leftMargin: 2
                            y: 8; width: 8; height: 8; radius: 4
                            color: AppTokens.brand
                        }
                        Text {
                            id: rowLabel
                            visible: infoRow.kind !== "divider"
                            anchors.left: parent.left; anchors.leftMargin: infoRow.kind === "event" ? 18 : 0
                            y: infoRow.kind === "card" ? 8 : 0
                            width: infoRow.kind === "row" || infoRow.kind === "total" ? 120
                                   : (infoRow.kind === "event" ? parent.width - 18 - rowValue.width - 8 : parent.width)
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            text: infoRow.label
                            color: infoRow.kind === "warning" ? "#DC2626" : (infoRow.kind === "card" || infoRow.kind === "total" || infoRow.kind === "note" ? panel.ink : panel.muted)
                            font.family: "Cairo"
                            font.pixelSize: infoRow.kind === "card" ? 14 : 13
                            font.weight: infoRow.kind === "card" || infoRow.kind === "total" ? Font.Bold : Font.Normal
                        }
                        Text {
                            id: rowValue
                            visible: infoRow.kind === "row" || infoRow.kind === "total" || infoRow.kind === "event"
                            anchors.right: parent.right
                            width: infoRow.kind === "event" ? implicitWidth : parent.width - 128
                            wrapMode: Text.Wrap
                            horizontalAlignment: infoRow.kind === "event" ? Text.AlignRight : Text.AlignLeft
                            text: infoRow.value
                            color: infoRow.kind === "event" ? panel.muted : panel.ink
                            font.family: "Cairo"; font.pixelSize: 13
                            font.weight: infoRow.kind === "total" ? Font.Bold : Font.Normal
                        }
                    }
                }
                // Courses.
                Column {
                    objectName: "order-courses"
                    visible: panel.dialog && panel.dialog.coursesShown
                    width: parent.width
                    spacing: 6
                    Accessible.role: Accessible.Grouping
                    Accessible.name: Tr.t("courses.title")
                    Text { text: Tr.t("courses.title"); color: panel.ink; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold; topPadding: 8 }
                    Repeater {
                        model: panel.dialog ? panel.dialog.courses : null
                        delegate: Item {
                            id: courseRow
                            required property int course
                            required property string label
                            required property bool held
                            width: parent.width; height: 40
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: courseRow.label + " · " + Tr.t(courseRow.held ? "courses.held" : "courses.fired")
                                color: courseRow.held ? "#D97706" : panel.ink
                                font.family: "Cairo"; font.pixelSize: 13
                            }
                            BusyIndicator {
                                visible: panel.dialog && panel.dialog.busyCourse === courseRow.course
                                running: visible
                                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                                width: 22; height: 22
                            }
                            Button {
                                objectName: (courseRow.held ? "order.course.fire." : "order.course.hold.") + courseRow.course
                                visible: !(panel.dialog && panel.dialog.busyCourse === courseRow.course)
                                enabled: panel.dialog && panel.dialog.busyCourse === 0
                                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                                height: 34
                                text: Tr.t(courseRow.held ? "courses.fire" : "courses.hold")
                                font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
                                onClicked: panel.dialog.courseFromView(courseRow.course, !courseRow.held)
                            }
                        }
                    }
                }
            }

            // Items card.
            Rectangle {
                objectName: "order-items"
                width: infoColumn.width
                height: itemsColumn.implicitHeight + 20
                radius: 12
                color: "transparent"
                border.color: panel.c.border; border.width: 1
                Column {
                    id: itemsColumn
                    x: 10; y: 10
                    width: parent.width - 20
                    spacing: 8
                    Text { width: parent.width; text: panel.dialog ? panel.dialog.itemsTitle : ""; color: panel.ink; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold }
                    Text {
                        visible: itemsRepeater.count === 0
                        width: parent.width
                        text: Tr.t("No data")
                        color: panel.muted; font.family: "Cairo"; font.pixelSize: 13
                    }
                    Repeater {
                        id: itemsRepeater
                        model: panel.dialog ? panel.dialog.items : null
                        delegate: Item {
                            id: itemRow
                            required property string name
                            required property string subtitle
                            required property string total
                            required property string photo
                            width: itemsColumn.width
                            height: Math.max(48, itemText.implicitHeight)
                            Rectangle {
                                id: thumb
                                anchors.left: parent.left
                                width: 48; height: 48; radius: 8
                                color: panel.c.field
                                clip: true
                                Text { anchors.centerIn: parent; text: itemRow.name.length > 0 ? itemRow.name.charAt(0) : ""; color: panel.muted; font.family: "Cairo"; font.pixelSize: 18 }
                            }
                            Column {
                                id: itemText
                                anchors.left: parent.left; anchors.leftMargin: 58
                                width: parent.width - 58 - totalText.width - 8
                                Text { width: parent.width; text: itemRow.name; color: panel.ink; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft }
                                Text { visible: itemRow.subtitle.length > 0; width: parent.width; text: itemRow.subtitle; color: panel.muted; font.family: "Cairo"; font.pixelSize: 12; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft }
                            }
                            Text {
                                id: totalText
                                anchors.right: parent.right
                                text: itemRow.total
                                color: panel.ink; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }

    // The actions bar.
    Rectangle { anchors.bottom: bar.top; width: parent.width; height: 1; color: panel.c.border }
    Column {
        id: bar
        anchors.bottom: parent.bottom
        x: 20
        width: parent.width - 40
        spacing: 8
        topPadding: 12; bottomPadding: 16
        Row {
            visible: panel.dialog && panel.dialog.barNote.length > 0
            spacing: 8
            BusyIndicator { visible: panel.dialog && panel.dialog.barLoading; running: visible; width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "order.fullLoadNote"
                anchors.verticalCenter: parent.verticalCenter
                text: panel.dialog ? panel.dialog.barNote : ""
                color: panel.muted; font.family: "Cairo"; font.pixelSize: 13
            }
            Button {
                objectName: "order.fullRetry"
                visible: panel.dialog && panel.dialog.barRetry
                flat: true
                text: Tr.t("orderDetails.retry")
                font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
                onClicked: panel.dialog.retry()
            }
        }
        Text {
            visible: panel.dialog && panel.dialog.driverNote
            width: parent.width; wrapMode: Text.Wrap
            text: Tr.t("Wait for the driver to deliver before completing this order")
            color: panel.muted; font.family: "Cairo"; font.pixelSize: 13
        }
        Button {
            id: primary
            objectName: panel.dialog ? panel.dialog.primaryKey : ""
            width: parent.width; height: 52
            enabled: panel.dialog && panel.dialog.primaryEnabled
            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
            contentItem: Row {
                spacing: 8
                anchors.centerIn: parent
                KitIcon { width: 20; height: 20; name: panel.dialog ? panel.dialog.primaryIcon : ""; color: primaryLabel.color; anchors.verticalCenter: parent.verticalCenter }
                Text { id: primaryLabel; text: panel.dialog ? panel.dialog.primaryLabel : ""; color: primary.enabled ? "white" : "#E2E8F0"; font: primary.font; anchors.verticalCenter: parent.verticalCenter }
            }
            background: Rectangle { radius: 12; color: primary.enabled ? AppTokens.brand : "#94A3B8" }
            onClicked: panel.dialog.primaryFromView()
        }
        Row {
            id: tilesRow
            visible: toolsRepeater.count > 0 || (panel.dialog && panel.dialog.moreCount > 0)
            width: parent.width; height: 58
            spacing: 6
            readonly property int shares: toolsRepeater.count + (panel.dialog && panel.dialog.moreCount > 0 ? 1 : 0)
            readonly property real tileWidth: shares > 0 ? (width - 6 * (shares - 1)) / shares : width
            Repeater {
                id: toolsRepeater
                model: panel.dialog ? panel.dialog.tools : null
                delegate: OrderToolTile {
                    required property string key
                    required property string label
                    required property string icon
                    required property bool chef
                    required property bool usable
                    required property bool danger
                    required property int index
                    objectName: key
                    width: tilesRow.tileWidth; height: 58
                    text: label; iconName: icon; chefMark: chef; active: usable; dangerTone: danger
                    onTapped: panel.dialog.toolFromView(index)
                }
            }
            OrderToolTile {
                id: moreTile
                objectName: "order.more"
                visible: panel.dialog && panel.dialog.moreCount > 0
                width: tilesRow.tileWidth; height: 58
                text: Tr.t("orderDetails.more")
                iconName: "circle"
                ToolTip.text: text
                onTapped: moreMenu.open()
                Menu {
                    id: moreMenu
                    y: -height
                    MenuModelItems {
                        menu: moreMenu
                        model: panel.dialog ? panel.dialog.more : null
                        delegate: MenuItem {
                            required property string key
                            required property string label
                            required property bool usable
                            required property bool danger
                            required property int index
                            objectName: key
                            height: 48
                            enabled: usable
                            text: label
                            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                            palette.windowText: danger ? "#DC2626" : panel.ink
                            onTriggered: panel.dialog.moreFromView(index)
                        }
                    }
                }
            }
        }
    }

    // The refund's sheets, over the dialog while the flow waits for them.
    readonly property var refundSheets: dialog ? dialog.refundSheets : null
    Loader {
        active: panel.refundSheets !== null && panel.refundSheets !== undefined && panel.refundSheets.choice !== null
        sourceComponent: RefundChoiceSheetView {
            sheet: panel.refundSheets.choice
            Component.onCompleted: open()
        }
    }
    Loader {
        active: panel.refundSheets !== null && panel.refundSheets !== undefined && panel.refundSheets.lines !== null
        sourceComponent: PartialRefundSheetView {
            sheet: panel.refundSheets.lines
            Component.onCompleted: open()
        }
    }
    readonly property var editSheets: dialog ? dialog.editSheets : null
    Loader {
        active: panel.editSheets !== null && panel.editSheets !== undefined && panel.editSheets.current !== null
        sourceComponent: EditItemsSheetView {
            sheet: panel.editSheets.current
            Component.onCompleted: open()
        }
    }
    readonly property var splitSheets: dialog ? dialog.splitSheets : null
    Loader {
        active: panel.splitSheets !== null && panel.splitSheets !== undefined && panel.splitSheets.current !== null
        sourceComponent: SplitByItemsSheetView {
            sheet: panel.splitSheets.current
            Component.onCompleted: open()
        }
    }
}
