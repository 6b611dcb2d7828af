import QtQuick
import QtQuick.Controls
import Velmora

// The attach-customer sheet: a search by phone or name (each change looks
// up), the recent customers while the search is empty, and a tap that
// attaches the customer and closes the sheet.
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
        Text {
            objectName: "cart-sheet-customer-recent"
            visible: sheet.model && sheet.model.showingRecent && !sheet.model.empty
            text: Tr.t("customers.recent")
            color: VoDialogKit.colors.body
            font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold
        }
        Text {
            objectName: "cart-sheet-customer-empty"
            visible: sheet.model && sheet.model.empty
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
            visible: sheet.model && !sheet.model.empty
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
