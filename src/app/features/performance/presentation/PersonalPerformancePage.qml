import QtQuick
import QtQuick.Controls
import Velmora

// The signed-in employee's own figures for a range of days: six tiles over
// a bar per day. Users without "report_sales" see only why not.
PosFitPage {
    id: page
    objectName: "page.PersonalPerformancePage"

    PerformancePageModel {
        id: vm
        till: PerformanceTill
        screen: page
    }

    title: vm.allowed ? Tr.t("My Performance") : Tr.t("performance.title")
    icon: "nav.performance"

    actions: [
        PosSecondaryButton {
            objectName: "performance.range"
            visible: vm.allowed
            icon: "nav.appointments"
            label: vm.rangeLabel
            onClicked: rangePicker.openWith(vm.from, vm.to)
        }
    ]

    PosDateRangePicker {
        id: rangePicker
        earliest: vm.earliest
        latest: vm.latest
        onPicked: (from, to) => vm.pickRange(from, to)
    }

    Text {
        objectName: "performance.notAvailable"
        visible: !vm.allowed
        anchors.centerIn: parent
        text: Tr.t("performance.notAvailable")
        color: AppTokens.inkMuted
        font.family: "Cairo"; font.pixelSize: 16
    }

    BusyIndicator {
        objectName: "performance.loading"
        visible: vm.allowed && vm.status === "loading"
        running: visible
        anchors.centerIn: parent
    }

    PosPanel {
        objectName: "performance.error"
        visible: vm.allowed && vm.status === "error"
        anchors.centerIn: parent
        width: Math.min(parent.width, 480)
        height: errorColumn.implicitHeight + 2 * padding
        Column {
            id: errorColumn
            width: parent.width
            spacing: 12
            KitIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 40; name: "error"; color: AppTokens.danger }
            Text {
                objectName: "performance.error.message"
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                text: vm.message
                color: page.c.body
                font.family: "Cairo"; font.pixelSize: 15
            }
            PosPrimaryButton {
                objectName: "performance.retry"
                anchors.horizontalCenter: parent.horizontalCenter
                label: Tr.t("Retry")
                icon: "refresh"
                onClicked: vm.retry()
            }
        }
    }

    Item {
        id: figures
        objectName: "performance.figures"
        visible: vm.allowed && vm.status === "loaded"
        anchors.fill: parent
        readonly property int columns: width >= 720 ? 3 : 2
        readonly property real tileWidth: (width - 12 * (columns - 1)) / columns

        Grid {
            id: tiles
            width: parent.width
            columns: figures.columns
            spacing: 12
            Repeater {
                model: vm.tiles
                delegate: PosPanel {
                    required property string tileKey
                    required property string label
                    required property string value
                    required property string tone
                    objectName: "performance.tile." + tileKey
                    width: figures.tileWidth
                    height: 96
                    Text {
                        id: tileLabel
                        width: parent.width
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: label
                        color: page.c.body
                        font.family: "Cairo"; font.pixelSize: 14
                    }
                    Text {
                        objectName: "performance.tile." + tileKey + ".value"
                        anchors.top: tileLabel.bottom; anchors.topMargin: 4
                        width: parent.width
                        height: parent.height - tileLabel.height - 4
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 12
                        text: value
                        color: tone === "danger" ? AppTokens.danger : (tone === "success" ? AppTokens.success : page.c.title)
                        font.family: "Inter"; font.pixelSize: 28; font.weight: Font.ExtraBold
                    }
                }
            }
        }

        PosPanel {
            objectName: "performance.chartPanel"
            implicitHeight: 0
            anchors.top: tiles.bottom; anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width
            Text {
                objectName: "performance.noSales"
                visible: !vm.hasSeries
                anchors.centerIn: parent
                text: Tr.t("performance.noSales")
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 15
            }
            Item {
                objectName: "performance.chart"
                visible: vm.hasSeries
                anchors.fill: parent
                Text {
                    id: chartHeading
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("Last 7 Days")
                    color: page.c.title
                    font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.ExtraBold
                }
                Flickable {
                    anchors.top: chartHeading.bottom; anchors.topMargin: 8
                    anchors.bottom: parent.bottom
                    width: parent.width
                    clip: true
                    contentWidth: Math.max(width, bars.implicitWidth)
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    Row {
                        id: bars
                        height: parent.height
                        spacing: 8
                        Repeater {
                            model: vm.bars
                            delegate: Item {
                                id: bar
                                required property int index
                                required property string day
                                required property string label
                                required property real barHeight
                                required property string tip
                                objectName: "performance.bar." + day
                                width: 36
                                height: bars.height
                                Rectangle {
                                    objectName: "performance.bar." + bar.day + ".fill"
                                    anchors.bottom: dayLabel.top; anchors.bottomMargin: 4
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 24
                                    height: bar.barHeight
                                    radius: 6
                                    color: AppTokens.brand
                                }
                                Text {
                                    id: dayLabel
                                    anchors.bottom: parent.bottom
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: bar.label
                                    color: page.c.body
                                    font.family: "Inter"; font.pixelSize: 12
                                }
                                ToolTip.visible: hover.containsMouse
                                ToolTip.text: bar.tip
                                MouseArea { id: hover; anchors.fill: parent; hoverEnabled: true; onClicked: vm.tapBar(bar.index) }
                            }
                        }
                    }
                }
            }
        }
    }
}
