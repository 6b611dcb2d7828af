import QtQuick
import QtQuick.Controls
import Velmora

// A date range picker of our own over MonthGrid (Qt 6.4 has none): a month
// with its arrows, the first tap marks the start, the second the end; days
// outside first..last cannot be chosen. Done hands back "yyyy-MM-dd" twice;
// closing otherwise changes nothing.
Popup {
    id: picker
    objectName: "orders-range-picker"
    // The filters sheet's model, which words the month heading.
    property var sheet: null
    property string firstDay: "2020-01-01"
    property string lastDay: ""
    property string startDay: ""
    property string endDay: ""
    signal picked(string start, string end)
    property string from: ""
    property string to: ""
    property int month: 0
    property int year: 2020
    parent: Overlay.overlay
    modal: true
    width: 360; height: 420
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    onAboutToShow: {
        from = startDay; to = endDay
        const shown = new Date((to !== "" ? to : lastDay) + "T00:00:00")
        month = shown.getMonth(); year = shown.getFullYear()
    }
    function dayText(d) { return Qt.formatDate(d, "yyyy-MM-dd") }
    function tap(d) {
        const t = dayText(d)
        if (t < firstDay || t > lastDay) return
        if (from === "" || to !== "") { from = t; to = "" }
        else if (t < from) { to = from; from = t }
        else to = t
    }
    function step(by) {
        let m = month + by, y = year
        if (m < 0) { m = 11; y -= 1 } else if (m > 11) { m = 0; y += 1 }
        month = m; year = y
    }
    background: Rectangle { radius: 16; color: ColorManager.surfaceColor }
    contentItem: Column {
        spacing: 8
        Row {
            width: parent.width
            ToolButton { objectName: "range-prev"; text: "‹"; onClicked: picker.step(-1) }
            Text {
                width: parent.width - 96
                horizontalAlignment: Text.AlignHCenter
                anchors.verticalCenter: parent.verticalCenter
                text: picker.sheet ? picker.sheet.monthTitle(picker.month, picker.year) : ""
                color: AppTokens.ink; font.pixelSize: 16; font.weight: Font.Bold
            }
            ToolButton { objectName: "range-next"; text: "›"; onClicked: picker.step(1) }
        }
        DayOfWeekRow { width: parent.width; locale: grid.locale }
        MonthGrid {
            id: grid
            objectName: "range-month"
            width: parent.width; height: 260
            month: picker.month; year: picker.year
            locale: Qt.locale("en_GB")
            delegate: Rectangle {
                required property var model
                readonly property string day: picker.dayText(model.date)
                readonly property bool inRange: picker.from !== "" && day >= picker.from && day <= (picker.to !== "" ? picker.to : picker.from)
                readonly property bool usable: day >= picker.firstDay && day <= picker.lastDay && model.month === grid.month
                objectName: "range-day-" + day
                radius: 8
                color: inRange ? ColorManager.buttonColor : "transparent"
                opacity: usable ? 1 : 0.3
                Text {
                    anchors.centerIn: parent
                    text: parent.model.day
                    color: parent.inRange ? "white" : AppTokens.ink
                    font.pixelSize: 14
                }
            }
            onClicked: (date) => picker.tap(date)
        }
        Row {
            spacing: 8
            anchors.right: parent.right
            Button { text: Tr.t("issues.cancel"); flat: true; onClicked: picker.close() }
            Button {
                objectName: "range-done"
                enabled: picker.from !== ""
                text: Tr.t("ordersScreen.range.done")
                onClicked: { picker.picked(picker.from, picker.to !== "" ? picker.to : picker.from); picker.close() }
            }
        }
    }
}
