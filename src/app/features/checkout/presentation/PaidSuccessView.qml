import QtQuick
import QtQuick.Controls
import Velmora

// The paid success card over the whole window: for whom, which order, by
// which method, how much, and the change to hand back. Everything it does
// is its state holder's (`paid`); a tap outside the card closes it without
// the table's close, Enter, numeric-pad Enter and Escape run Done.
Popup {
    id: popup
    property PaidSuccessState paid: null

    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: Qt.rgba(ColorManager.blueMainColor.r, ColorManager.blueMainColor.g, ColorManager.blueMainColor.b, 0.25) }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160 } }
    background: Item {}
    Component.onCompleted: Qt.callLater(function() { popup.open() })

    onClosed: if (popup.paid && !popup.paid.gone) popup.paid.dismiss()
    Connections {
        target: popup.paid
        function onClosed() { popup.close() }
    }

    contentItem: Rectangle {
        id: card
        // A popup sits in the window's overlay, outside the root's mirroring.
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        objectName: "paid-success"
        implicitWidth: Math.min(440, (popup.parent ? popup.parent.width : 440) - 32)
        implicitHeight: column.implicitHeight + 48
        radius: 24
        color: ColorManager.surfaceColor
        focus: true
        Accessible.name: "paid"
        Keys.onPressed: function(event) {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Escape) {
                event.accepted = true
                if (popup.paid) popup.paid.newOrder()
            }
        }

        Column {
            id: column
            x: 24
            y: 24
            width: card.width - 48
            spacing: 14

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72; height: 72; radius: 36
                color: Qt.rgba(ColorManager.successOr("#047857").r, ColorManager.successOr("#047857").g, ColorManager.successOr("#047857").b, 0.15)
                Text {
                    anchors.centerIn: parent
                    text: "✓"
                    font.pixelSize: 40
                    font.weight: Font.Bold
                    color: ColorManager.successOr("#047857")
                }
            }
            Text {
                objectName: "paid-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: popup.paid ? popup.paid.title : ""
                font.pixelSize: 22
                font.weight: Font.Bold
                color: ColorManager.darkTextColor
            }
            Text {
                objectName: "paid-summary"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: popup.paid ? popup.paid.summary : ""
                font.pixelSize: 15
                color: ColorManager.mutedOr("#5B6475")
            }
            Rectangle {
                objectName: "paid-change"
                visible: popup.paid !== null && popup.paid.hasChange
                width: parent.width
                height: visible ? 84 : 0
                radius: 16
                color: Qt.rgba(ColorManager.successOr("#047857").r, ColorManager.successOr("#047857").g, ColorManager.successOr("#047857").b, 0.12)
                border.color: ColorManager.successOr("#047857")
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Tr.t("sell.change")
                        font.pixelSize: 14
                        color: ColorManager.successOr("#047857")
                    }
                    Text {
                        objectName: "paid-change-amount"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: popup.paid ? popup.paid.changeText : ""
                        font.pixelSize: 30
                        font.weight: Font.Bold
                        color: ColorManager.successOr("#047857")
                    }
                }
            }
            Text {
                objectName: "paid-printing"
                visible: popup.paid !== null && popup.paid.printing
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Tr.t("sell.printing")
                font.pixelSize: 13
                color: ColorManager.mutedOr("#5B6475")
            }
            Item {
                objectName: "paid-close-table-toggle"
                visible: popup.paid !== null && popup.paid.isDineInTable
                width: parent.width
                height: visible ? 44 : 0
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    CheckBox {
                        objectName: "paid-close-table-box"
                        checked: popup.paid !== null && popup.paid.closeTableOnDone
                        onToggled: if (popup.paid) popup.paid.setCloseTable(checkState !== Qt.Unchecked)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("sell.closeTableOnPayment")
                        font.pixelSize: 14
                        color: ColorManager.darkTextColor
                    }
                }
                TapHandler { onTapped: if (popup.paid) popup.paid.toggleCloseTable() }
            }
            Rectangle {
                objectName: "paid-new-order"
                width: parent.width
                height: 64
                radius: 16
                color: ColorManager.payFill
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("sell.newOrder")
                Row {
                    anchors.centerIn: parent
                    spacing: 10
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("sell.newOrder")
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: ColorManager.onPayFill
                    }
                    KeyHintChip {
                        keyboard: KeyboardPresence
                        anchors.verticalCenter: parent.verticalCenter
                        label: "Enter"
                        tint: ColorManager.onPayFill
                    }
                }
                TapHandler { onTapped: if (popup.paid) popup.paid.newOrder() }
            }
            Rectangle {
                objectName: "paid-print-kitchen"
                visible: popup.paid !== null && popup.paid.hasKitchenTicket
                width: parent.width
                height: visible ? 64 : 0
                radius: 16
                color: "transparent"
                border.color: ColorManager.borderOr("#CBD3E1")
                Text {
                    anchors.centerIn: parent
                    text: Tr.t("kitchenPrint.button")
                    font.pixelSize: 16
                    color: ColorManager.darkTextColor
                }
                TapHandler { onTapped: if (popup.paid) popup.paid.printKitchen() }
            }
            Row {
                id: ghostRow
                width: parent.width
                spacing: 10
                readonly property int count: (popup.paid !== null && popup.paid.hasWhatsapp) ? 2 : 1
                readonly property real buttonWidth: (width - (count - 1) * spacing) / count
                Rectangle {
                    id: reprintButton
                    objectName: "paid-reprint"
                    width: ghostRow.buttonWidth
                    height: 48
                    radius: 12
                    color: "transparent"
                    border.color: ColorManager.borderOr("#CBD3E1")
                    Text {
                        anchors.centerIn: parent
                        text: Tr.t("sell.reprint")
                        font.pixelSize: 14
                        color: ColorManager.darkTextColor
                    }
                    TapHandler {
                        onTapped: {
                            if (!popup.paid) return
                            if (popup.paid.hasPreview) {
                                popup.paid.openReprintMenu()
                                if (reprintMenu.visible) reprintMenu.close()
                                else reprintMenu.open()
                            } else {
                                popup.paid.reprint()
                            }
                        }
                    }
                    Menu {
                        id: reprintMenu
                        y: reprintButton.height
                        MenuItem {
                            objectName: "paid-menu-reprint"
                            text: Tr.t("sell.reprint")
                            onTriggered: popup.paid.reprint()
                        }
                        MenuItem {
                            objectName: "paid-menu-preview"
                            text: Tr.t("sell.preview")
                            onTriggered: popup.paid.preview()
                        }
                    }
                }
                Rectangle {
                    objectName: "paid-whatsapp"
                    visible: popup.paid !== null && popup.paid.hasWhatsapp
                    width: ghostRow.buttonWidth
                    height: 48
                    radius: 12
                    color: "transparent"
                    border.color: ColorManager.borderOr("#CBD3E1")
                    Text {
                        anchors.centerIn: parent
                        text: Tr.t("sell.sendWhatsapp")
                        font.pixelSize: 14
                        color: ColorManager.darkTextColor
                    }
                    TapHandler { onTapped: if (popup.paid) popup.paid.whatsapp() }
                }
            }
            Text {
                objectName: "paid-auto-return"
                visible: popup.paid !== null && popup.paid.autoReturnRunning && !popup.paid.hasChange
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Tr.t("sell.autoReturn")
                font.pixelSize: 12
                color: ColorManager.mutedOr("#5B6475")
            }
        }
    }
}
