import QtQuick
import QtQuick.Controls
import Velmora.Core

// A date-range picker over a month grid: tap the first day, then the last
// (the same day for one day), then save. Days outside earliest..latest
// cannot be chosen.
Popup {
    id: picker
    objectName: "dateRangePicker"
    property date earliest
    property date latest
    signal picked(date from, date to)

    function openWith(from, to) {
        pick.begin(from, to)
        open()
    }

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 360
    padding: 16
    readonly property var c: VoDialogKit.colors

    DateRangePick {
        id: pick
        earliest: picker.earliest
        latest: picker.latest
    }

    background: Rectangle { color: picker.c.surface; radius: 16; border.width: 1; border.color: picker.c.border }

    contentItem: Column {
        spacing: 10
        Item {
            width: parent.width; height: 40
            Rectangle {
                objectName: "dateRangePicker.previous"
                width: 40; height: 40; radius: 20
                anchors.left: parent.left
                color: "transparent"
                opacity: pick.canGoBack ? 1 : 0.3
                KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "arrow_back"; mirrored: I18n.isRtl; color: picker.c.title }
                MouseArea { anchors.fill: parent; enabled: pick.canGoBack; onClicked: pick.previousMonth() }
            }
            Text {
                objectName: "dateRangePicker.month"
                anchors.centerIn: parent
                text: grid.title
                color: picker.c.title
                font.family: "Cairo"; font.pixelSize: 16; font.bold: true
            }
            Rectangle {
                objectName: "dateRangePicker.next"
                width: 40; height: 40; radius: 20
                anchors.right: parent.right
                color: "transparent"
                opacity: pick.canGoOn ? 1 : 0.3
                KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "arrow_back"; mirrored: !I18n.isRtl; color: picker.c.title }
                MouseArea { anchors.fill: parent; enabled: pick.canGoOn; onClicked: pick.nextMonth() }
            }
        }
        DayOfWeekRow {
            width: parent.width
            locale: grid.locale
            delegate: Text {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: picker.c.body
                font.family: "Cairo"; font.pixelSize: 12
            }
        }
        MonthGrid {
            id: grid
            width: parent.width
            // Six weeks of 40 high days: the grid lays its days out in its own size.
            height: 6 * 40
            year: pick.year
            month: pick.month - 1
            locale: Qt.locale(I18n.language)
            // The grid takes the presses itself and names the day.
            onClicked: (day) => pick.tap(day)
            delegate: Rectangle {
                id: cell
                required property var model
                readonly property string dayKey: Qt.formatDate(model.date, "yyyy-MM-dd")
                readonly property string dayState: { pick.revision; return pick.dayState(model.date) }
                readonly property bool chosen: dayState === "start" || dayState === "end"
                objectName: "dateRangePicker.day." + dayKey
                implicitWidth: 40
                implicitHeight: 40
                // Days of the months around keep their places in the grid.
                opacity: model.month === grid.month ? 1 : 0
                enabled: model.month === grid.month
                radius: 20
                color: chosen ? picker.c.button
                              : (dayState === "inside" ? Qt.rgba(0.5, 0.6, 0.9, 0.18) : "transparent")
                Text {
                    anchors.centerIn: parent
                    text: cell.model.day
                    color: cell.chosen ? picker.c.onButton : picker.c.title
                    opacity: cell.dayState === "disabled" ? 0.3 : 1
                    font.family: "Inter"; font.pixelSize: 14
                }
            }
        }
        Row {
            spacing: 8
            layoutDirection: I18n.isRtl ? Qt.RightToLeft : Qt.LeftToRight
            PosSecondaryButton {
                objectName: "dateRangePicker.cancel"
                width: 120
                label: Tr.t("Cancel")
                onClicked: picker.close()
            }
            PosPrimaryButton {
                objectName: "dateRangePicker.save"
                width: 120; height: 48
                label: Tr.t("Save")
                hasAction: pick.complete
                onClicked: {
                    picker.close()
                    picker.picked(pick.start, pick.end)
                }
            }
        }
    }
}
