import QtQuick
import QtQuick.Controls
import Velmora

// Any other start: an hour and a minute on the 24-hour clock, each a
// Tumbler turned by a swipe or a step of its arrows. Dismissed, it changes
// nothing.
VoDialogPopup {
    id: picker
    property int hour: 0
    property int minute: 0
    signal picked(int hour, int minute)

    Rectangle {
        objectName: "tableBooking.timePicker"
        width: 320
        height: column.implicitHeight + 40
        radius: 16
        color: AppTokens.surface
        Column {
            id: column
            anchors { fill: parent; margins: 20 }
            spacing: 12
            Text { text: Tr.t("booking.table.pick_time"); color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                LayoutMirroring.enabled: false
                Repeater {
                    model: [{key: "hour", count: 24}, {key: "minute", count: 60}]
                    delegate: Column {
                        id: wheelColumn
                        required property var modelData
                        spacing: 4
                        function turn(by) { wheel.currentIndex = (wheel.currentIndex + by + modelData.count) % modelData.count }
                        Rectangle {
                            objectName: "tableBooking." + wheelColumn.modelData.key + ".earlier"
                            width: 96; height: 36; radius: 10
                            color: upArea.pressed ? AppTokens.border : "transparent"
                            Accessible.role: Accessible.Button
                            Text { anchors.centerIn: parent; text: "▲"; color: AppTokens.ink; font.pixelSize: 16 }
                            MouseArea { id: upArea; anchors.fill: parent; onClicked: wheelColumn.turn(-1) }
                        }
                        Tumbler {
                            id: wheel
                            objectName: "tableBooking." + wheelColumn.modelData.key
                            width: 96; height: 200
                            visibleItemCount: 5
                            model: wheelColumn.modelData.count
                            currentIndex: wheelColumn.modelData.key === "hour" ? picker.hour : picker.minute
                            onCurrentIndexChanged: {
                                if (wheelColumn.modelData.key === "hour") picker.hour = currentIndex
                                else picker.minute = currentIndex
                            }
                            delegate: Text {
                                required property int index
                                text: index < 10 ? "0" + index : String(index)
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: AppTokens.ink
                                opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
                                font.family: "Cairo"; font.pixelSize: index === wheel.currentIndex ? 26 : 18
                                font.weight: index === wheel.currentIndex ? Font.Bold : Font.Normal
                            }
                        }
                        Rectangle {
                            objectName: "tableBooking." + wheelColumn.modelData.key + ".later"
                            width: 96; height: 36; radius: 10
                            color: downArea.pressed ? AppTokens.border : "transparent"
                            Accessible.role: Accessible.Button
                            Text { anchors.centerIn: parent; text: "▼"; color: AppTokens.ink; font.pixelSize: 16 }
                            MouseArea { id: downArea; anchors.fill: parent; onClicked: wheelColumn.turn(1) }
                        }
                    }
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                PosSecondaryButton { objectName: "tableBooking.otherTime.cancel"; label: Tr.t("Cancel"); onClicked: picker.closeWith(false) }
                PosPrimaryButton {
                    objectName: "tableBooking.otherTime.ok"
                    label: Tr.t("booking.table.use_time")
                    onClicked: {
                        picker.picked(picker.hour, picker.minute)
                        picker.closeWith(true)
                    }
                }
            }
        }
    }
}
