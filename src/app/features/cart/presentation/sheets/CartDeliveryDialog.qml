import QtQuick
import QtQuick.Controls
import Velmora

// The delivery drop-off dialog: address, coordinates, contact, driver
// notes, fee and cash on delivery. Save refuses with the first failed
// check in the error line; a tap outside or Cancel saves nothing.
VoDialogPopup {
    id: dlg
    property var cart
    property string currencyCode: "SAR"

    CartDeliverySheetModel {
        id: glue
        cart: dlg.cart
        currencyCode: dlg.currencyCode
    }
    readonly property var form: glue.form
    Connections {
        target: dlg.form
        function onCloseRequested() { dlg.closeWith(true) }
    }

    component FieldLabel: Text {
        color: VoDialogKit.colors.title
        font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold
    }
    component Field: TextField {
        width: parent.width
        topPadding: 10; bottomPadding: 10; leftPadding: 12; rightPadding: 12
        font.family: "Cairo"; font.pixelSize: 15
        background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.color: VoDialogKit.colors.border }
    }

    VoDialog {
        id: card
        objectName: "cart-sheet-delivery"
        width: Math.max(420, Math.min(720, (dlg.parent ? dlg.parent.width : 900) / 2))
        title: Tr.t("delivery.details")
        message: Tr.t("Enter the customer drop-off address and coordinates")
        icon: "store"
        closeButton: false
        primaryLabel: Tr.t("Save")
        primaryKey: "cart-sheet-delivery-save"
        secondaryLabel: Tr.t("Cancel")
        onPrimaryClicked: dlg.form.save()
        onSecondaryClicked: dlg.closeWith(false)

        Column {
            width: parent.width
            spacing: 10
            enabled: dlg.form !== null
            LayoutMirroring.enabled: Tr.isRtl
            LayoutMirroring.childrenInherit: true

            // The refusal first, where it is seen without scrolling.
            Text {
                objectName: "cart-sheet-delivery-error"
                visible: dlg.form && dlg.form.errorText.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: dlg.form ? dlg.form.errorText : ""
                color: "#FF6666"
                font.family: "Cairo"; font.pixelSize: 14
            }
            FieldLabel { text: Tr.t("Delivery address") }
            TextArea {
                objectName: "cart-sheet-delivery-address"
                width: parent.width
                height: 56
                wrapMode: TextEdit.Wrap
                font.family: "Cairo"; font.pixelSize: 15
                text: dlg.form ? dlg.form.address : ""
                onTextChanged: {
                    if (!dlg.form) return
                    if (text.length > 500) { text = text.substring(0, 500); return }
                    if (text !== dlg.form.address) dlg.form.address = text
                }
                background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.color: VoDialogKit.colors.border }
            }
            Row {
                width: parent.width
                spacing: 12
                Column {
                    width: (parent.width - 12) / 2
                    spacing: 4
                    FieldLabel { text: Tr.t("Latitude") }
                    Field {
                        objectName: "cart-sheet-delivery-lat"
                        LayoutMirroring.enabled: false
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        validator: RegularExpressionValidator { regularExpression: /[-0-9.]*/ }
                        text: dlg.form ? dlg.form.latitude : ""
                        onTextEdited: dlg.form.latitude = text
                    }
                }
                Column {
                    width: (parent.width - 12) / 2
                    spacing: 4
                    FieldLabel { text: Tr.t("Longitude") }
                    Field {
                        objectName: "cart-sheet-delivery-lng"
                        LayoutMirroring.enabled: false
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        validator: RegularExpressionValidator { regularExpression: /[-0-9.]*/ }
                        text: dlg.form ? dlg.form.longitude : ""
                        onTextEdited: dlg.form.longitude = text
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 12
                Column {
                    width: (parent.width - 12) / 2
                    spacing: 4
                    FieldLabel { text: Tr.t("delivery.customerPhone") }
                    Field {
                        objectName: "cart-sheet-delivery-phone"
                        LayoutMirroring.enabled: false
                        maximumLength: 32
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        validator: RegularExpressionValidator { regularExpression: /[+0-9 \-]*/ }
                        text: dlg.form ? dlg.form.phone : ""
                        onTextEdited: dlg.form.phone = text
                    }
                }
                Column {
                    width: (parent.width - 12) / 2
                    spacing: 4
                    FieldLabel { text: Tr.t("delivery.contactName") }
                    Field {
                        objectName: "cart-sheet-delivery-contact"
                        maximumLength: 191
                        text: dlg.form ? dlg.form.contactName : ""
                        onTextEdited: dlg.form.contactName = text
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 12
                Column {
                    width: (parent.width - 12) / 2
                    spacing: 4
                    FieldLabel { text: Tr.t("delivery.notes") }
                    Field {
                        objectName: "cart-sheet-delivery-notes"
                        maximumLength: 500
                        text: dlg.form ? dlg.form.notes : ""
                        onTextEdited: dlg.form.notes = text
                    }
                }
                Column {
                    width: (parent.width - 12) / 2
                    spacing: 4
                    FieldLabel { text: Tr.t("delivery.fee") }
                    Field {
                        objectName: "cart-sheet-delivery-fee"
                        LayoutMirroring.enabled: false
                        rightPadding: suffix.implicitWidth + 20
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: dlg.form ? dlg.form.fee : ""
                        onTextEdited: dlg.form.fee = text
                        Text {
                            id: suffix
                            anchors.right: parent.right; anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: dlg.currencyCode
                            color: VoDialogKit.colors.body
                            font.family: "Inter"; font.pixelSize: 14
                        }
                    }
                }
            }
            Item {
                width: parent.width; height: 56
                Column {
                    anchors.left: parent.left
                    anchors.right: codSwitch.left
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        text: Tr.t("delivery.cod")
                        color: VoDialogKit.colors.title
                        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "cart-sheet-delivery-codHint"
                        text: dlg.form && dlg.form.cod ? Tr.t("delivery.codHint") : Tr.t("delivery.prepaid")
                        color: VoDialogKit.colors.body
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                }
                Switch {
                    id: codSwitch
                    objectName: "cart-sheet-delivery-cod"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    checked: dlg.form ? dlg.form.cod : true
                    onToggled: dlg.form.cod = checked
                }
            }
        }
    }
}
