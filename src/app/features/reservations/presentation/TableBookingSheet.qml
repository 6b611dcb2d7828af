import QtQuick
import QtQuick.Controls
import Velmora

// Creates a table reservation or edits one: guests, day, start (an offered
// time or any other time), table, and the guest's name, phone and notes.
// savedBooking comes with the reservation the back end returned (in
// `model`), then the sheet closes. Unless `prepared` (the list set its model
// up to edit one), it opens for a new reservation.
VoSheet {
    id: sheet
    property var controller
    property bool prepared: false
    signal savedBooking()
    wide: true

    TableBookingModel {
        id: bm
        controller: sheet.controller
        onDone: {
            sheet.savedBooking()
            sheet.closeWith(true)
        }
    }
    readonly property alias model: bm
    Component.onCompleted: if (!prepared) bm.startNew()
    onFinished: bm.close()
    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { bm.relabel() }
    }

    Rectangle {
        objectName: "tableBooking.sheet"
        width: sheet.maxSheetWidth
        height: (sheet.parent ? sheet.parent.height : 800) * 0.92 - 24
        radius: 16
        color: AppTokens.surface
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Rectangle { id: handle; y: 10; width: 40; height: 4; radius: 2; color: AppTokens.border; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            id: titleText
            anchors { top: handle.bottom; left: parent.left; right: parent.right; topMargin: 12; leftMargin: 20; rightMargin: 20 }
            text: bm.title
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
        }

        Flickable {
            id: body
            anchors { top: titleText.bottom; left: parent.left; right: parent.right; bottom: footer.top; margins: 20; topMargin: 4 }
            contentHeight: form.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: form
                width: body.width

                BookingSectionTitle { width: parent.width; text: Tr.t("booking.table.party") }
                Row {
                    spacing: 16
                    Repeater {
                        model: [{key: "tableBooking.party.minus", text: "−", step: -1}, {key: "", text: "", step: 0},
                                {key: "tableBooking.party.plus", text: "+", step: 1}]
                        delegate: Item {
                            required property var modelData
                            width: modelData.step === 0 ? partyText.implicitWidth : 52
                            height: 52
                            Text {
                                id: partyText
                                objectName: "tableBooking.party.value"
                                visible: modelData.step === 0
                                anchors.centerIn: parent
                                text: bm.partyLabel
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold
                            }
                            Rectangle {
                                readonly property bool on: modelData.step < 0 ? bm.party > 1 : bm.party < 50
                                objectName: modelData.key
                                visible: modelData.step !== 0
                                anchors.fill: parent
                                radius: 12
                                color: "transparent"
                                border.width: 1.4
                                border.color: on ? (ColorManager.isDark ? "white" : "#0B2265") : "#CBD5E1"
                                Accessible.role: Accessible.Button
                                Text { anchors.centerIn: parent; text: modelData.text; color: parent.border.color; font.pixelSize: 24; font.weight: Font.Bold }
                                MouseArea { anchors.fill: parent; enabled: parent.on; onClicked: bm.setParty(bm.party + modelData.step) }
                            }
                        }
                    }
                }

                BookingSectionTitle { width: parent.width; text: Tr.t("booking.table.day") }
                BookingDateStrip {
                    objectName: "tableBooking.days"
                    width: parent.width
                    dayCount: 14
                    keyPrefix: "tableBooking.day"
                    selectedDay: bm.day
                    onDaySelected: (day) => bm.setDay(day)
                }

                BookingSectionTitle {
                    width: parent.width
                    text: Tr.t("booking.table.time")
                    buttonText: Tr.t("booking.table.other_time")
                    buttonIcon: "schedule"
                    buttonKey: "tableBooking.otherTime"
                    onButtonClicked: sheet.openTimePicker()
                }
                BusyIndicator { visible: bm.slotsSpinner; running: visible; width: 32; height: 32; anchors.horizontalCenter: parent.horizontalCenter }
                InlineNotice {
                    objectName: "tableBooking.slotsError"
                    visible: !bm.slotsSpinner && bm.slotsError !== ""
                    width: parent.width
                    tone: "error"
                    message: bm.slotsError
                }
                InlineNotice {
                    visible: bm.noSlots
                    width: parent.width
                    message: Tr.t("booking.table.no_slots")
                }
                Flow {
                    visible: !bm.slotsSpinner && bm.slotsError === ""
                    width: parent.width
                    spacing: 8
                    LayoutMirroring.enabled: false
                    PosFilterChip {
                        objectName: "tableBooking.slot.extra"
                        visible: bm.extraChip !== ""
                        label: bm.extraChip
                        selected: true
                    }
                    Repeater {
                        model: bm.slotChips
                        delegate: PosFilterChip {
                            required property int slotIndex
                            required property string time
                            required property bool available
                            required label
                            required selected
                            objectName: "tableBooking.slot." + time
                            opacity: available ? 1 : 0.45
                            onClicked: bm.pickSlot(slotIndex)
                        }
                    }
                }

                BookingSectionTitle { visible: bm.hasStart; width: parent.width; text: Tr.t("booking.table.table") }
                ProgressBar { visible: bm.hasStart && bm.tablesBar; indeterminate: true; width: parent.width }
                Flow {
                    visible: bm.hasStart && !bm.tablesBar
                    width: parent.width
                    spacing: 8
                    PosFilterChip {
                        objectName: "tableBooking.table.auto"
                        visible: bm.showAuto
                        label: "✦ " + bm.autoLabel
                        selected: bm.autoSelected
                        onClicked: bm.pickAuto()
                    }
                    Repeater {
                        model: bm.tableChips
                        delegate: PosFilterChip {
                            required property string tableId
                            required property bool free
                            required label
                            required selected
                            objectName: "tableBooking.table." + tableId
                            opacity: free ? 1 : 0.45
                            onClicked: bm.pickTable(tableId)
                        }
                    }
                }
                Item { visible: bm.hasStart && bm.noFit; width: 1; height: 8 }
                InlineNotice {
                    visible: bm.hasStart && bm.noFit
                    width: parent.width
                    message: Tr.t("booking.table.no_fit")
                }

                BookingSectionTitle { width: parent.width; text: Tr.t("booking.table.guest") }
                Column {
                    width: parent.width
                    spacing: 10
                    AppTextField {
                        id: nameField
                        objectName: "tableBooking.name"
                        width: parent.width
                        label: Tr.t("booking.client_name")
                        text: bm.name
                        onEdited: (t) => bm.name = t
                        onSubmitted: phoneField.forceActiveFocus()
                    }
                    AppTextField {
                        id: phoneField
                        objectName: "tableBooking.phone"
                        width: parent.width
                        label: Tr.t("booking.client_phone")
                        text: bm.phone
                        inputHints: Qt.ImhDialableCharactersOnly
                        onEdited: (t) => bm.phone = t
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                    }
                    Text { width: parent.width; text: Tr.t("booking.notes"); color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold }
                    TextArea {
                        id: notesArea
                        objectName: "tableBooking.notes"
                        width: parent.width
                        height: Math.max(implicitHeight, 72)
                        wrapMode: TextEdit.Wrap
                        placeholderText: Tr.t("booking.table.notes_hint")
                        text: bm.notes
                        font.family: "Cairo"; font.pixelSize: 15
                        color: AppTokens.ink
                        onTextChanged: {
                            if (length > 500) remove(500, length)
                            if (bm.notes !== text) bm.notes = text
                        }
                        background: Rectangle { radius: 8; color: AppTokens.surface; border.width: 1.5; border.color: notesArea.activeFocus ? AppTokens.brand : AppTokens.border }
                    }
                    Text {
                        anchors.right: parent.right
                        text: notesArea.length + "/500"
                        color: AppTokens.inkMuted
                        font.family: "Cairo"; font.pixelSize: 12
                        LayoutMirroring.enabled: false
                    }
                }
            }
        }

        Column {
            id: footer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20 }
            spacing: 10
            InlineNotice {
                objectName: "tableBooking.error"
                visible: bm.error !== ""
                width: parent.width
                tone: "error"
                message: bm.error
            }
            PosPrimaryButton {
                objectName: "tableBooking.save"
                width: parent.width
                height: 52
                label: bm.saveLabel
                busy: bm.saving
                onClicked: bm.save()
            }
        }
    }

    property var timePicker: null
    function openTimePicker() {
        if (timePicker) timePicker.destroy()
        timePicker = timeComponent.createObject(sheet.parent, {hour: bm.pickerHour(), minute: bm.pickerMinute()})
        timePicker.open()
    }
    Component {
        id: timeComponent
        OtherTimePicker {
            onPicked: (h, m) => bm.pickTime(h, m)
            onFinished: destroy()
        }
    }
}
