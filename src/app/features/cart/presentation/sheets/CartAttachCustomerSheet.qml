import QtQuick
import QtQuick.Controls
import Velmora

// The attach-customer sheet: a search by phone or name (each change looks
// up), the recent customers while the search is empty, and a tap that
// attaches the customer and closes the sheet. "Add new customer" opens a
// short form whose created customer is attached the same way.
VoSheet {
    id: sheet
    property var cart

    CartAttachCustomerSheetModel {
        id: glue
        cart: sheet.cart
    }
    readonly property var model: glue.sheet
    Connections {
        target: sheet.model
        function onCloseRequested() { sheet.closeWith(true) }
    }
    onFinished: (value) => { if (value === undefined && sheet.model) sheet.model.dismiss() }

    Column {
        id: col
        width: sheet.width
        padding: 24
        topPadding: 12
        spacing: 12
        readonly property real inner: width - 48
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Rectangle { width: 44; height: 5; radius: 3; color: VoDialogKit.colors.border; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            objectName: "cart-sheet-customer-title"
            width: col.inner
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("Attach customer")
            color: VoDialogKit.colors.title
            font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
        }
        TextField {
            id: search
            objectName: "cart-sheet-customer-search"
            topPadding: 12; bottomPadding: 12; rightPadding: 12
            width: col.inner
            focus: true
            leftPadding: 44
            placeholderText: Tr.t("Search by phone or email")
            font.family: "Cairo"; font.pixelSize: 15
            onTextChanged: if (sheet.model) sheet.model.search(text)
            Component.onCompleted: forceActiveFocus()
            KitIcon { x: 12; anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: "search"; color: VoDialogKit.colors.body }
            background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.color: VoDialogKit.colors.border }
        }
        Item {
            width: col.inner
            height: addButton.implicitHeight
            visible: sheet.model && !sheet.model.adding
            ToolButton {
                id: addButton
                objectName: "cart-sheet-customer-add"
                anchors.right: parent.right
                onClicked: sheet.model.setAdding(true)
                contentItem: Row {
                    spacing: 6
                    CartGlyph { width: 18; height: 18; name: "person_add"; color: ColorManager.blueMainColor; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: Tr.t("Add new customer"); color: ColorManager.blueMainColor; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold }
                }
            }
        }
        Column {
            id: addForm
            objectName: "cart-sheet-customer-form"
            visible: sheet.model && sheet.model.adding
            width: col.inner
            spacing: 8
            component FormField: Column {
                id: ff
                property alias field: input
                property string label
                property string error
                property string prefix
                width: addForm.width
                spacing: 4
                Text { text: ff.label; color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 13 }
                TextField {
                    id: input
                    width: ff.width
                    topPadding: 10; bottomPadding: 10; rightPadding: 12
                    leftPadding: ff.prefix.length ? prefixText.implicitWidth + 20 : 12
                    font.family: "Cairo"; font.pixelSize: 15
                    Text { id: prefixText; visible: ff.prefix.length > 0; x: 12; anchors.verticalCenter: parent.verticalCenter; text: "\u2066" + ff.prefix + "\u2069"; color: VoDialogKit.colors.body; font.family: "Inter"; font.pixelSize: 15 }
                    background: Rectangle { radius: 10; color: VoDialogKit.colors.field; border.color: ff.error.length ? "#DC2626" : VoDialogKit.colors.border }
                }
                Text { visible: ff.error.length > 0; text: ff.error; color: "#DC2626"; font.family: "Cairo"; font.pixelSize: 12 }
            }
            FormField {
                id: newName
                objectName: "cart-sheet-customer-new-name-box"
                field.objectName: "cart-sheet-customer-new-name"
                label: Tr.t("Customer Name")
                error: sheet.model ? sheet.model.nameError : ""
            }
            FormField {
                id: newPhone
                field.objectName: "cart-sheet-customer-new-phone"
                field.inputMethodHints: Qt.ImhDialableCharactersOnly
                field.validator: RegularExpressionValidator { regularExpression: /[0-9+ ]*/ }
                label: Tr.t("Phone")
                prefix: sheet.model ? sheet.model.countryCode + "  " : ""
                error: sheet.model ? sheet.model.phoneError : ""
            }
            FormField {
                id: newEmail
                field.objectName: "cart-sheet-customer-new-email"
                field.inputMethodHints: Qt.ImhEmailCharactersOnly
                label: Tr.t("Email (optional)")
                error: sheet.model ? sheet.model.emailError : ""
            }
            Text {
                objectName: "cart-sheet-customer-create-error"
                visible: sheet.model && sheet.model.createError.length > 0
                width: addForm.width
                wrapMode: Text.Wrap
                text: sheet.model ? sheet.model.createError : ""
                color: "#DC2626"
                font.family: "Cairo"; font.pixelSize: 13
            }
            Row {
                spacing: 8
                Button {
                    objectName: "cart-sheet-customer-save"
                    text: Tr.t("Save")
                    enabled: sheet.model && !sheet.model.creating
                    onClicked: sheet.model.createCustomer(newName.field.text, newPhone.field.text, newEmail.field.text)
                }
                Button {
                    objectName: "cart-sheet-customer-cancel-add"
                    text: Tr.t("Cancel")
                    flat: true
                    onClicked: sheet.model.setAdding(false)
                }
            }
        }
        Text {
            objectName: "cart-sheet-customer-recent"
            visible: sheet.model && !sheet.model.adding && sheet.model.showingRecent && !sheet.model.empty
            text: Tr.t("customers.recent")
            color: VoDialogKit.colors.body
            font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold
        }
        Text {
            objectName: "cart-sheet-customer-empty"
            visible: sheet.model && !sheet.model.adding && sheet.model.empty
            width: col.inner
            height: 80
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            text: Tr.t("No customers found")
            color: VoDialogKit.colors.body
            font.family: "Cairo"; font.pixelSize: 15
        }
        ListView {
            id: list
            objectName: "cart-sheet-customer-list"
            visible: sheet.model && !sheet.model.adding && !sheet.model.empty
            width: col.inner
            height: Math.min(contentHeight, 320)
            clip: true
            model: sheet.model ? sheet.model.rows : null
            delegate: Rectangle {
                id: row
                required property int index
                required property string customerId
                required property string name
                required property string detail
                required property string initials
                required property string color
                required property string textColor
                required property bool recent
                objectName: "cart-sheet-customer-row-" + customerId
                width: list.width; height: 60
                color: area.pressed ? VoDialogKit.colors.field : "transparent"
                Rectangle {
                    id: avatar
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40; height: 40; radius: 20
                    color: row.recent ? VoDialogKit.colors.field : (row.color.length ? row.color : VoDialogKit.colors.field)
                    KitIcon { visible: row.recent; anchors.centerIn: parent; width: 20; height: 20; name: "schedule"; color: VoDialogKit.colors.body }
                    Text {
                        visible: !row.recent
                        anchors.centerIn: parent
                        text: row.initials.length ? row.initials : row.name.charAt(0).toUpperCase()
                        color: row.textColor.length ? row.textColor : VoDialogKit.colors.title
                        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                    }
                }
                Text {
                    anchors.left: avatar.right; anchors.leftMargin: 12
                    anchors.right: detailText.left; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignLeft
                    text: row.name
                    elide: Text.ElideRight
                    color: VoDialogKit.colors.title
                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                }
                Text {
                    id: detailText
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    // Phone numbers and e-mails read left to right.
                    text: "\u2066" + row.detail + "\u2069"
                    color: VoDialogKit.colors.body
                    font.family: "Inter"; font.pixelSize: 14
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: VoDialogKit.colors.border; visible: row.index < list.count - 1 }
                MouseArea { id: area; anchors.fill: parent; onClicked: sheet.model.pick(row.index) }
            }
        }
    }
}
