import QtQuick
import QtQuick.Controls
import Velmora

// One appointment's ticket: the client, the time, the services with their
// staff, minutes and prices, the total, the stock the services use, the
// notes, and the next step for its status. The notice sits above the
// actions in a line of its own, so the buttons stay where the finger is.
VoSheet {
    id: sheet
    property var model: null
    readonly property real sheetHeight: (sheet.parent ? sheet.parent.height : 720) * 0.85

    onClosed: if (sheet.model && !sheet.model.isFinished) sheet.model.dismiss()
    Connections {
        target: sheet.model
        ignoreUnknownSignals: true
        function onFinished() { sheet.close() }
    }
    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { if (sheet.model) sheet.model.relabel() }
    }

    Item {
        objectName: "ticket.sheet"
        width: sheet.maxSheetWidth
        height: sheet.sheetHeight
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Rectangle {
            id: handle
            anchors { top: parent.top; topMargin: 10; horizontalCenter: parent.horizontalCenter }
            width: 40; height: 4; radius: 2; color: AppTokens.border
        }

        Item {
            id: header
            anchors { top: handle.bottom; topMargin: 8; left: parent.left; right: parent.right; leftMargin: 20; rightMargin: 20 }
            height: 48
            Text {
                id: title
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: Tr.t("booking.salon.ticket_title")
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.ExtraBold
            }
            AppBadge {
                objectName: "ticket.status"
                anchors { left: title.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
                label: sheet.model ? sheet.model.statusLabel : ""
                variant: sheet.model ? sheet.model.badge : "neutral"
            }
            PosSecondaryButton {
                objectName: "ticket.close"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 48; height: 48
                icon: "close"
                label: ""
                Accessible.name: Tr.t("booking.close")
                onClicked: sheet.model.close()
            }
        }

        Flickable {
            id: body
            objectName: "ticket.body"
            anchors { top: header.bottom; bottom: footer.top; left: parent.left; right: parent.right }
            contentHeight: content.implicitHeight + 20
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: content
                x: 20
                y: 8
                width: body.width - 40
                spacing: 8
                Row {
                    spacing: 8
                    width: parent.width
                    KitIcon { width: 20; height: 20; name: "people"; color: AppTokens.inkMuted; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "ticket.customer"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - 28 - phone.width)
                        elide: Text.ElideRight
                        text: sheet.model ? sheet.model.customer : ""
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold
                    }
                    Text {
                        id: phone
                        anchors.verticalCenter: parent.verticalCenter
                        visible: text !== ""
                        text: sheet.model ? sheet.model.phone : ""
                        // A phone number reads left to right in every language.
                        textFormat: Text.PlainText
                        LayoutMirroring.enabled: false
                        color: AppTokens.inkMuted
                        font.family: "Cairo"; font.pixelSize: 15
                    }
                }
                Row {
                    spacing: 8
                    width: parent.width
                    KitIcon { width: 20; height: 20; name: "schedule"; color: AppTokens.inkMuted; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "ticket.when"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 28
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: sheet.model ? sheet.model.whenText : ""
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 15
                    }
                }
                Rectangle { width: parent.width; height: 1; color: AppTokens.border }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("booking.salon.services")
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                }
                Repeater {
                    model: sheet.model ? sheet.model.lines : null
                    delegate: Item {
                        required property string lineId
                        required property string name
                        required property string subtitle
                        required property string price
                        width: content.width
                        height: lineText.implicitHeight + 12
                        Column {
                            id: lineText
                            anchors { left: parent.left; right: linePrice.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: name
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                            }
                            Text {
                                objectName: "ticket.line." + lineId
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: subtitle
                                color: "#64748B"
                                font.family: "Cairo"; font.pixelSize: 13
                            }
                        }
                        Text {
                            id: linePrice
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            text: price
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 15
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: 32
                    Text {
                        objectName: "ticket.totalLine"
                        anchors { left: parent.left; right: totalPrice.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        text: sheet.model ? sheet.model.totalLabel : ""
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.ExtraBold
                    }
                    Text {
                        id: totalPrice
                        objectName: "ticket.total"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        text: sheet.model ? sheet.model.totalPrice : ""
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.ExtraBold
                    }
                }
                Rectangle { width: parent.width; height: 1; color: AppTokens.border }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("booking.salon.consumed")
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                }
                ProgressBar {
                    visible: sheet.model && sheet.model.consumedPhase === "loading"
                    width: parent.width
                    height: 4
                    indeterminate: true
                }
                InlineNotice {
                    objectName: "ticket.consumedFailed"
                    visible: sheet.model && sheet.model.consumedPhase === "failed"
                    width: parent.width
                    tone: "info"
                    message: Tr.t("booking.salon.consumed_failed")
                }
                InlineNotice {
                    objectName: "ticket.noConsumed"
                    visible: sheet.model && sheet.model.consumedPhase === "none"
                    width: parent.width
                    tone: "info"
                    message: Tr.t("booking.salon.consumed_none")
                }
                Repeater {
                    model: sheet.model ? sheet.model.consumed : null
                    delegate: Item {
                        required property string stockItemId
                        required property string name
                        required property string quantity
                        objectName: "ticket.consumed." + stockItemId
                        width: content.width
                        height: 30
                        KitIcon {
                            id: stockIcon
                            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                            width: 18; height: 18; name: "inbox"; color: "#64748B"
                        }
                        Text {
                            anchors { left: stockIcon.right; leftMargin: 8; right: amount.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: name
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 14
                        }
                        Text {
                            id: amount
                            objectName: "ticket.consumedQty." + stockItemId
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            width: Math.min(implicitWidth, content.width / 2)
                            elide: Text.ElideRight
                            text: quantity
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                        }
                    }
                }
                Text {
                    objectName: "ticket.consumedHint"
                    visible: sheet.model && sheet.model.consumedPhase === "items"
                    width: parent.width
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: sheet.model ? sheet.model.consumedHint : ""
                    color: "#64748B"
                    font.family: "Cairo"; font.pixelSize: 13
                }
                Rectangle { visible: notesText.visible; width: parent.width; height: 1; color: AppTokens.border }
                Text {
                    id: notesText
                    objectName: "ticket.notes"
                    visible: text !== ""
                    width: parent.width
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: sheet.model ? sheet.model.notes : ""
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 14
                }
            }
        }

        Column {
            id: footer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 20; rightMargin: 20; bottomMargin: 16 }
            spacing: 10
            Item {
                width: parent.width
                height: 48
                InlineNotice {
                    objectName: "ticket.notice"
                    visible: sheet.model && sheet.model.noticeText !== ""
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                    message: sheet.model ? sheet.model.noticeText : ""
                    tone: sheet.model ? sheet.model.noticeTone : "info"
                }
            }
            Row {
                id: actions
                width: parent.width
                height: 52
                spacing: 10
                readonly property bool idle: sheet.model !== null && !sheet.model.busy
                readonly property int labelled: !sheet.model ? 1
                    : sheet.model.canConfirm ? 2 : (sheet.model.canArrive || sheet.model.canDone) ? 1 : 1
                readonly property real share: (width - (cancelIcon.visible ? cancelIcon.width + spacing : 0)
                                               - (labelled - 1) * spacing) / labelled
                PosSecondaryButton {
                    id: cancelIcon
                    objectName: "ticket.cancel"
                    visible: sheet.model && sheet.model.canCancel
                    width: 52; height: 52
                    icon: "event_busy"
                    label: ""
                    Accessible.name: Tr.t("salon.cancel_action")
                    hasAction: actions.idle
                    onClicked: sheet.model.cancel()
                }
                PosSecondaryButton {
                    objectName: "ticket.confirm"
                    visible: sheet.model && sheet.model.canConfirm
                    width: actions.share; height: 52
                    label: Tr.t("booking.salon.confirm_action")
                    hasAction: actions.idle
                    onClicked: sheet.model.confirm()
                }
                PosPrimaryButton {
                    objectName: "ticket.checkIn"
                    visible: sheet.model && sheet.model.canArrive
                    width: actions.share; height: 52
                    label: Tr.t("booking.salon.arrived_action")
                    hasAction: actions.idle
                    busy: sheet.model && sheet.model.busy
                    onClicked: sheet.model.arrive()
                }
                PosPrimaryButton {
                    objectName: "ticket.done"
                    visible: sheet.model && sheet.model.canDone
                    width: actions.share; height: 52
                    label: Tr.t("booking.salon.done_action")
                    hasAction: actions.idle
                    onClicked: sheet.model.done()
                }
                PosSecondaryButton {
                    objectName: "ticket.closeButton"
                    visible: sheet.model && !sheet.model.canArrive && !sheet.model.canDone
                    width: actions.share; height: 52
                    label: Tr.t("booking.close")
                    onClicked: sheet.model.close()
                }
            }
        }
    }
}
