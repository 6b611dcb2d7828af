import QtQuick
import QtQuick.Controls
import Velmora

// A shift's Z report: the sales summary, the drawer tally and the payments
// side by side (stacked below 720), and its print on the receipt printer.
// The map comes with the route; the page never fetches.
PosFitPage {
    id: page
    objectName: "page.ZreportViewerPage"
    // The navigation's extra value (an empty map when none was given).
    property var report: ({})

    readonly property color muted: AppTokens.inkMuted

    title: Tr.t("zreport.title")
    icon: "nav.orders"
    // Pushed over the screen it was opened from: the back arrow returns there.
    canPop: AppRouter.depth > 1
    onBackRequested: if (AppRouter.canPop()) AppRouter.pop()

    ZReportViewModel {
        id: vm
        till: ZReportTill
        report: page.report
        screen: page
    }

    adornment: ShiftZInfoIcon { iconSize: 20 }

    actions: [
        PosPrimaryButton {
            objectName: "zreport.print"
            visible: vm.allowed
            width: 160; height: 48
            label: Tr.t("Print")
            icon: "print"
            busy: vm.printing
            onClicked: vm.print()
        }
    ]

    Text {
        objectName: "zreport.noPermission"
        visible: !vm.allowed
        anchors.centerIn: parent
        width: Math.min(parent.width, 560)
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t("zreport.noPermission")
        color: page.muted
        font.family: "Cairo"; font.pixelSize: 16
    }

    Item {
        id: body
        objectName: "zreport.panels"
        visible: vm.allowed
        anchors.fill: parent
        readonly property bool sideBySide: width >= 720
        readonly property real panelWidth: sideBySide ? (width - 24) / 3 : width

        component ReportRows: Column {
            id: rowsColumn
            property var rows
            width: parent ? parent.width : 0
            Repeater {
                model: rowsColumn.rows
                delegate: Item {
                    required property string rowKey
                    required property string label
                    required property string value
                    required property bool emphasised
                    required property bool heading
                    width: rowsColumn.width
                    height: heading ? headingText.implicitHeight + 14 : kv.implicitHeight
                    objectName: "zreport.row." + rowKey
                    Text {
                        id: headingText
                        visible: heading
                        anchors.bottom: parent.bottom; anchors.bottomMargin: 4
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: label
                        color: page.muted
                        font.family: "Cairo"; font.pixelSize: 14; font.bold: true
                    }
                    PosKeyValueRow {
                        id: kv
                        visible: !heading
                        width: parent.width
                        label: parent.label
                        value: parent.value
                        emphasised: parent.emphasised
                    }
                }
            }
        }

        component ReportPanel: PosPanel {
            id: panel
            property string heading
            default property alias rows: inner.data
            width: body.panelWidth
            height: body.sideBySide ? body.height : implicitHeight
            implicitHeight: headingLabel.implicitHeight + 13 + inner.implicitHeight + 2 * padding
            Text {
                id: headingLabel
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: panel.heading
                color: page.c.title
                font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.ExtraBold
            }
            Rectangle { id: rule; y: headingLabel.height + 6; width: parent.width; height: 1; color: page.c.border }
            Flickable {
                y: rule.y + 7
                width: parent.width
                height: panel.height - 2 * panel.padding - y
                clip: true
                contentHeight: inner.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                Column { id: inner; width: parent.width }
            }
        }

        Flickable {
            anchors.fill: parent
            interactive: !body.sideBySide
            contentHeight: body.sideBySide ? height : panels.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Grid {
                id: panels
                columns: body.sideBySide ? 3 : 1
                spacing: 12
                ReportPanel {
                    objectName: "zreport.panel.summary"
                    heading: Tr.t("Summary")
                    ReportRows { rows: vm.summaryRows }
                }
                ReportPanel {
                    objectName: "zreport.panel.drawer"
                    heading: Tr.t("zreport.drawer")
                    ReportRows { rows: vm.drawerRows }
                    PosKeyValueRow {
                        objectName: "zreport.row.variance"
                        width: parent.width
                        label: Tr.t("Variance")
                        value: vm.varianceText
                        emphasised: true
                        valueColor: vm.varianceShort ? (page.c.dark ? "#FCA5A5" : "#B91C1C")
                                                     : (page.c.dark ? "#6EE7B7" : "#047857")
                    }
                }
                ReportPanel {
                    objectName: "zreport.panel.payments"
                    heading: Tr.t("Payments Breakdown")
                    Text {
                        objectName: "zreport.noPayments"
                        visible: vm.noPayments
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("zreport.noPayments")
                        color: page.muted
                        font.family: "Cairo"; font.pixelSize: 14
                    }
                    ReportRows { rows: vm.paymentRows }
                }
            }
        }
    }
}
