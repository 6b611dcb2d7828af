import QtQuick
import QtQuick.Controls
import Velmora

// The accept order sheet over an AcceptOrderSheet (`sheet`): the order's
// summary, then the preparation time with Accept and Reject, or the
// rejection's reason and note. It rises from the bottom, at most 88 % of
// the window high, and closes when its holder finishes.
Popup {
    id: popup
    property var sheet
    readonly property bool busy: sheet ? sheet.busy : false
    modal: true
    dim: true
    closePolicy: busy ? Popup.NoAutoClose : (Popup.CloseOnPressOutside | Popup.CloseOnEscape)
    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 720) : 720
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: parent ? Math.min(parent.height * 0.88, body.implicitHeight + 48) : 600
    padding: 0
    readonly property var c: VoDialogKit.colors
    background: Rectangle { color: popup.c.surface; radius: 20 }
    Overlay.modal: Rectangle { color: VoDialogKit.barrierColor }
    onClosed: if (popup.sheet) popup.sheet.dismiss()

    Connections {
        target: popup.sheet
        function onFinished() { popup.close() }
    }

    contentItem: Flickable {
        objectName: "accept.sheet"
        clip: true
        contentHeight: body.implicitHeight + 48
        interactive: contentHeight > height
        Column {
            id: body
            x: 24; y: 24
            width: parent.width - 48
            spacing: 14

            Row {
                width: parent.width
                spacing: 8
                Text {
                    width: parent.width - closeKey.width - 8 - (unpaidBadge.visible ? unpaidBadge.width + 8 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("New order") + " #" + (popup.sheet ? popup.sheet.orderNo : "")
                    color: popup.c.title
                    font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                AwaitingPaymentBadge {
                    id: unpaidBadge
                    anchors.verticalCenter: parent.verticalCenter
                    visible: popup.sheet !== null && popup.sheet !== undefined && popup.sheet.unpaid
                }
                Rectangle {
                    id: closeKey
                    objectName: "accept.close"
                    width: 40; height: 40; radius: 20
                    color: "transparent"
                    enabled: !popup.busy
                    opacity: enabled ? 1 : 0.4
                    KitIcon { anchors.centerIn: parent; width: 24; height: 24; name: "close"; color: popup.c.body }
                    MouseArea { anchors.fill: parent; enabled: parent.enabled; onClicked: popup.sheet.close() }
                }
            }

            OrderGlanceView { width: parent.width; sheet: popup.sheet }

            AcceptInlineNotice {
                visible: popup.sheet && popup.sheet.unpaid && popup.sheet.error.length === 0
                objectName: "accept.unpaid"
                width: parent.width
                message: Tr.t("accept.unpaidNotice")
            }
            AcceptInlineNotice {
                visible: popup.sheet && popup.sheet.error.length > 0
                objectName: "accept.error"
                width: parent.width
                message: popup.sheet ? popup.sheet.error : ""
            }

            // Acceptance.
            Column {
                visible: popup.sheet && !popup.sheet.rejecting
                width: parent.width
                spacing: 12
                enabled: !popup.busy
                Text { text: Tr.t("Preparation time"); color: popup.c.title; font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.DemiBold }
                Row {
                    spacing: 8
                    Repeater {
                        model: [15, 30, 45]
                        delegate: VoChoiceChip {
                            required property int modelData
                            objectName: "accept.preset." + modelData
                            label: modelData + " " + Tr.t("min")
                            icon: "schedule"
                            selected: popup.sheet && popup.sheet.preset === modelData
                            onTapped: popup.sheet.choosePreset(modelData)
                        }
                    }
                    TextField {
                        objectName: "accept.custom"
                        width: 110
                        placeholderText: Tr.t("Custom")
                        inputMethodHints: Qt.ImhDigitsOnly
                        font.family: "Cairo"; font.pixelSize: 15
                        text: popup.sheet ? popup.sheet.customMinutes : ""
                        onPressed: popup.sheet.customTapped()
                        onTextEdited: popup.sheet.customMinutes = text
                    }
                }
                Button {
                    objectName: "accept.accept"
                    width: parent.width; height: 60
                    enabled: popup.sheet && !popup.busy && !popup.sheet.unpaid
                    text: (popup.busy ? "" : "✓  ") + Tr.t("Accept order")
                    font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
                    onClicked: popup.sheet.acceptFromView()
                    BusyIndicator { anchors.left: parent.left; anchors.leftMargin: 16; anchors.verticalCenter: parent.verticalCenter; width: 22; height: 22; running: popup.busy && !popup.sheet.rejecting; visible: popup.busy }
                }
                Button {
                    objectName: "accept.reject"
                    width: parent.width; height: 52
                    text: Tr.t("Reject order")
                    font.family: "Cairo"; font.pixelSize: 16
                    palette.buttonText: "#DC2626"
                    background: Rectangle { radius: 10; color: "transparent"; border.color: "#DC2626"; border.width: 1 }
                    onClicked: popup.sheet.startReject()
                }
            }

            // Rejection.
            Column {
                visible: popup.sheet && popup.sheet.rejecting
                width: parent.width
                spacing: 12
                enabled: !popup.busy
                Text { text: Tr.t("Why reject this order?"); color: popup.c.title; font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.DemiBold }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: ["We are too busy right now", "An item is unavailable", "Address out of delivery range", "Pricing issue", "Other reason"]
                        delegate: VoChoiceChip {
                            required property string modelData
                            required property int index
                            objectName: "accept.reason." + index
                            label: Tr.t(modelData)
                            icon: "circle"
                            selected: popup.sheet && popup.sheet.reason === modelData
                            onTapped: popup.sheet.chooseReason(modelData)
                        }
                    }
                }
                TextField {
                    objectName: "accept.rejectNote"
                    width: parent.width
                    placeholderText: Tr.t("Extra note (optional)")
                    font.family: "Cairo"; font.pixelSize: 15
                    text: popup.sheet ? popup.sheet.rejectNote : ""
                    onTextEdited: popup.sheet.rejectNote = text
                }
                Button {
                    objectName: "accept.rejectConfirm"
                    width: parent.width; height: 56
                    text: Tr.t("Reject order")
                    font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold
                    palette.button: "#DC2626"
                    palette.buttonText: "white"
                    onClicked: popup.sheet.rejectFromView()
                }
                Button {
                    objectName: "accept.backToAccept"
                    flat: true
                    text: Tr.t("Back to accept")
                    font.family: "Cairo"; font.pixelSize: 15
                    onClicked: popup.sheet.backToAccept()
                }
            }
        }
    }
}
