import QtQuick
import QtQuick.Controls
import Velmora

// The upcoming reservations: confirm or seat, edit, cancel (asked first)
// and new bookings, with one notice of what happened.
VoSheet {
    id: sheet
    property var controller
    wide: true

    ReservationsListModel {
        id: lm
        controller: sheet.controller
    }
    readonly property alias model: lm
    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { lm.relabel() }
    }

    Rectangle {
        objectName: "resv.sheet"
        width: sheet.maxSheetWidth
        height: Math.min((sheet.parent ? sheet.parent.height : 700) * 0.85, content.implicitHeight + 40)
        radius: 16
        color: AppTokens.surface
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Column {
            id: content
            anchors { fill: parent; margins: 20 }
            spacing: 12
            Rectangle { width: 40; height: 4; radius: 2; color: AppTokens.border; anchors.horizontalCenter: parent.horizontalCenter }
            Item {
                width: parent.width
                height: 44
                Text {
                    anchors { left: parent.left; right: newButton.left; verticalCenter: parent.verticalCenter }
                    text: Tr.t("resv.title")
                    color: AppTokens.ink
                    elide: Text.ElideRight
                    font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
                }
                PosPrimaryButton {
                    id: newButton
                    objectName: "resv.new"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    height: 44
                    label: "+ " + Tr.t("booking.table.new_short")
                    onClicked: sheet.openBooking("")
                }
            }
            InlineNotice {
                objectName: "resv.notice"
                visible: lm.noticeText !== ""
                width: parent.width
                message: lm.noticeText
                tone: lm.noticeTone
                closable: true
                onCloseClicked: lm.closeNotice()
            }
            Text {
                objectName: "resv.empty"
                visible: lm.rows.count === 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Tr.t("resv.empty")
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 15
                topPadding: 24; bottomPadding: 24
            }
            ListView {
                id: list
                visible: lm.rows.count > 0
                width: parent.width
                height: Math.min(contentHeight, (sheet.parent ? sheet.parent.height : 700) * 0.85 - 160)
                clip: true
                spacing: 8
                model: lm.rows
                delegate: Rectangle {
                    id: row
                    required property string resvId
                    required property string time
                    required property string day
                    required property string name
                    required property string detail
                    required property string notes
                    required property bool canEdit
                    required property bool canCancel
                    required property string action
                    required property string actionLabel
                    readonly property bool busy: lm.busyId === resvId
                    objectName: "pos-resv-" + resvId
                    width: list.width
                    height: Math.max(64, rowContent.implicitHeight + 20)
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: AppTokens.border

                    Row {
                        id: rowContent
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 12 }
                        spacing: 12
                        Column {
                            id: timeColumn
                            width: 72
                            anchors.verticalCenter: parent.verticalCenter
                            Text { text: row.time; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold; LayoutMirroring.enabled: false }
                            Text { objectName: "resv.day." + row.resvId; text: row.day; color: AppTokens.inkMuted; font.family: "Cairo"; font.pixelSize: 12; LayoutMirroring.enabled: false }
                        }
                        Item {
                            objectName: "resv.block." + row.resvId
                            width: rowContent.width - timeColumn.width - buttons.width - 24
                            height: mainBlock.implicitHeight
                            anchors.verticalCenter: parent.verticalCenter
                            Column {
                                id: mainBlock
                                width: parent.width
                                Text { width: parent.width; elide: Text.ElideRight; text: row.name; color: AppTokens.ink; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold }
                                Text { width: parent.width; elide: Text.ElideRight; text: row.detail; color: AppTokens.inkMuted; font.family: "Cairo"; font.pixelSize: 13 }
                                Text { visible: row.notes !== ""; width: parent.width; elide: Text.ElideRight; text: row.notes; color: AppTokens.inkMuted; font.family: "Cairo"; font.pixelSize: 12; font.italic: true }
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: row.canEdit && !row.busy
                                onClicked: sheet.openBooking(row.resvId)
                            }
                        }
                        Row {
                            id: buttons
                            spacing: 6
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle {
                                objectName: "resv.edit." + row.resvId
                                visible: row.canEdit
                                width: 40; height: 40; radius: 20
                                color: editArea.pressed ? AppTokens.border : "transparent"
                                opacity: row.busy ? 0.4 : 1
                                Accessible.role: Accessible.Button
                                Accessible.name: Tr.t("booking.edit")
                                KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "edit_note"; color: AppTokens.ink }
                                MouseArea { id: editArea; anchors.fill: parent; enabled: !row.busy; onClicked: sheet.openBooking(row.resvId) }
                            }
                            Rectangle {
                                objectName: "resv.cancel." + row.resvId
                                visible: row.canCancel
                                width: 40; height: 40; radius: 20
                                color: cancelArea.pressed ? AppTokens.border : "transparent"
                                opacity: row.busy ? 0.4 : 1
                                Accessible.role: Accessible.Button
                                Accessible.name: Tr.t("booking.table.cancel_title")
                                KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "cancel"; color: AppTokens.danger }
                                MouseArea { id: cancelArea; anchors.fill: parent; enabled: !row.busy; onClicked: lm.cancel(row.resvId) }
                            }
                            PosPrimaryButton {
                                objectName: "resv.act." + row.resvId
                                visible: row.action !== ""
                                height: 44
                                label: row.actionLabel
                                busy: row.busy
                                hasAction: lm.busyId === ""
                                onClicked: lm.act(row.resvId, row.action)
                            }
                        }
                    }
                }
            }
        }
    }

    function openBooking(resvId) {
        const booking = bookingComponent.createObject(sheet.parent, {controller: sheet.controller})
        if (resvId === "") lm.prepareNew(booking.model)
        else if (!lm.prepareEdit(booking.model, resvId)) { booking.destroy(); return }
        booking.open()
    }
    Component {
        id: bookingComponent
        TableBookingSheet {
            prepared: true
            onSavedBooking: lm.saved(model)
            onFinished: destroy()
        }
    }
}
