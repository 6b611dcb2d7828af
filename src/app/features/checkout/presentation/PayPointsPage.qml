import QtQuick
import QtQuick.Controls
import Velmora

// The points page: the customer search with "Add new customer" on the
// start half, the chosen customer's balance against the amount due and Pay
// on the end half.
Item {
    id: page
    objectName: "pay-page-points"
    implicitHeight: 460
    readonly property color ink: ColorManager.inkColor
    readonly property color muted: ColorManager.mutedOr("#64748B")
    readonly property color line: Qt.rgba(ink.r, ink.g, ink.b, 0.15)

    PaymentPointsModel {
        id: vm
        screen: PayScreen
    }

    component Initials: Rectangle {
        property string initials
        property string tone
        property string inkTone
        radius: width / 2
        color: tone.length ? tone : Qt.rgba(page.ink.r, page.ink.g, page.ink.b, 0.12)
        Text {
            anchors.centerIn: parent
            text: parent.initials
            color: parent.inkTone.length ? parent.inkTone : page.ink
            font.pixelSize: parent.width * 0.36
            font.weight: Font.Bold
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.color: page.line
        Row {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 16
            readonly property real half: (width - spacing) / 2

            // ---- The customer search ----
            Column {
                width: parent.half
                height: parent.height
                spacing: 10
                Item {
                    width: parent.width
                    height: addButton.implicitHeight
                    ToolButton {
                        id: addButton
                        objectName: "points-add-customer"
                        anchors.right: parent.right
                        onClicked: vm.openAddCustomer()
                        contentItem: Row {
                            spacing: 6
                            KitIcon { width: 18; height: 18; name: "person_add"; color: ColorManager.blueMainColor; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: Tr.t("Add new customer"); color: ColorManager.blueMainColor; font.pixelSize: 14; font.weight: Font.DemiBold }
                        }
                    }
                }
                TextField {
                    id: search
                    objectName: "points-search"
                    width: parent.width
                    leftPadding: 40
                    placeholderText: Tr.t("Search by customer name")
                    font.pixelSize: 15
                    onTextChanged: vm.search(text)
                    KitIcon { x: 10; anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: "search"; color: page.muted }
                }
                Rectangle {
                    width: parent.width
                    height: parent.height - search.height - addButton.height - 20
                    radius: 12
                    color: "transparent"
                    border.color: page.line
                    clip: true
                    Text {
                        objectName: "points-no-customers"
                        anchors.centerIn: parent
                        visible: vm.empty
                        text: Tr.t("No customers found")
                        color: page.muted
                        font.pixelSize: 15
                    }
                    ListView {
                        anchors.fill: parent
                        anchors.margins: 1
                        visible: !vm.empty
                        model: vm.customers
                        delegate: Rectangle {
                            id: row
                            required property int index
                            required property string name
                            required property string detail
                            required property string initials
                            required property string color
                            required property string textColor
                            required property bool selected
                            objectName: "points-customer-" + index
                            width: ListView.view.width
                            height: 60
                            color: selected ? Qt.rgba(ColorManager.payFill.r, ColorManager.payFill.g, ColorManager.payFill.b, 0.10) : "transparent"
                            Initials {
                                id: avatar
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: 36; height: 36
                                initials: row.initials
                                tone: row.color
                                inkTone: row.textColor
                            }
                            Column {
                                anchors.left: avatar.right
                                anchors.leftMargin: 10
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                Text { width: parent.width; text: row.name; color: page.ink; font.pixelSize: 15; font.weight: Font.DemiBold; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft }
                                Text { width: parent.width; text: row.detail; color: page.muted; font.pixelSize: 13; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft }
                            }
                            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: page.line }
                            MouseArea { anchors.fill: parent; onClicked: vm.pick(row.index) }
                        }
                    }
                }
            }

            // ---- The chosen customer ----
            Item {
                width: parent.half
                height: parent.height
                Text {
                    objectName: "points-select-user"
                    anchors.centerIn: parent
                    visible: !vm.hasSelected
                    text: Tr.t("Please Select User")
                    color: page.muted
                    font.pixelSize: 16
                }
                Column {
                    anchors.fill: parent
                    visible: vm.hasSelected
                    spacing: 14
                    Row {
                        spacing: 12
                        Initials { width: 52; height: 52; initials: vm.selectedInitials; tone: vm.selectedColor; inkTone: vm.selectedTextColor }
                        Text {
                            objectName: "points-selected-name"
                            anchors.verticalCenter: parent.verticalCenter
                            text: vm.selectedName
                            color: page.ink
                            font.pixelSize: 18
                            font.weight: Font.Bold
                        }
                    }
                    component InfoRow: Item {
                        property string label
                        property string value
                        property color tone: page.ink
                        property string valueName
                        width: parent.width
                        height: 28
                        Text { anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; text: parent.label; color: page.muted; font.pixelSize: 15 }
                        Text {
                            objectName: parent.valueName
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: "\u2068" + parent.value + "\u2069"
                            color: parent.tone
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                    }
                    InfoRow { label: Tr.t("Points Balance"); value: vm.pointsText; valueName: "points-balance" }
                    InfoRow { label: Tr.t("Amount Due"); value: vm.dueText; tone: ColorManager.dangerOr("#DC2626"); valueName: "points-due" }
                    ConfirmPayButton {
                        objectName: "points-pay"
                        width: parent.width
                        label: Tr.t("points.pay")
                        busy: vm.placing
                        action: vm.placing ? null : function() { vm.pay() }
                    }
                }
            }
        }
    }

    AddCustomerDialogView {
        dialog: vm.addDialog
    }
}
