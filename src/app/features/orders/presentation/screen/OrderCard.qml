import QtQuick
import QtQuick.Controls
import Velmora

// One order of the orders grid, drawn from its card row: the number, day
// tag, demo badge, age and status pill; the type line; the first items; the
// context line; the total, payment tag and quick action. It keeps nothing:
// the row holds every text.
Rectangle {
    id: card
    required property string orderId
    required property string orderNo
    required property string dayTag
    required property bool demo
    required property string age
    required property string pillText
    required property string pillTone
    required property string typeIcon
    required property string meta
    required property string slip
    required property string itemsText
    required property string moreTag
    required property string contextText
    required property string contextTone
    required property string contextIcon
    required property bool printKitchen
    required property bool kitchenPrinting
    required property string total
    required property bool cancelled
    required property string payText
    required property string payTone
    required property bool payCheck
    required property string quick
    required property bool arrived
    required property bool selected
    signal tapped()
    signal approveTapped()
    signal collectTapped()
    signal printKitchenTapped()

    readonly property bool dark: ColorManager.isDark
    // The screen's model, which holds the tones.
    property var screen: null
    function ink(tone) { return screen ? screen.toneInk(tone, dark) : "#4A5578" }
    function fill(tone) { return screen ? screen.toneFill(tone, dark) : "#EEF1F6" }

    objectName: "order-card-" + orderId
    radius: 16
    color: ColorManager.surfaceColor
    border.width: selected || arrived ? 2 : 1
    border.color: selected ? PosNavColors.text : arrived ? ink("green") : AppTokens.border
    Accessible.role: Accessible.Button
    Accessible.name: "Order " + orderNo
    Accessible.checked: selected

    MouseArea { anchors.fill: parent; onClicked: card.tapped() }

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 4
        // Number, day tag, demo badge, age, status pill.
        Row {
            width: parent.width
            height: 28
            spacing: 6
            Text {
                id: number
                anchors.verticalCenter: parent.verticalCenter
                text: "#" + card.orderNo
                LayoutMirroring.enabled: false
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
            }
            // The day tag and the demo badge are made only for the cards
            // that show them: most cards have neither.
            Loader {
                active: card.dayTag !== ""
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: Rectangle {
                    width: dayText.implicitWidth + 12; height: 20; radius: 6
                    color: card.fill("slate")
                    Text { id: dayText; anchors.centerIn: parent; text: card.dayTag; color: card.ink("slate"); font.pixelSize: 11 }
                }
            }
            Loader {
                active: card.demo
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: DemoOrderBadge {}
            }
            Text {
                objectName: "order-card-age"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - number.width - pill.width - 24 - (card.dayTag !== "" ? 60 : 0) - (card.demo ? 50 : 0))
                text: card.age
                elide: Text.ElideRight
                color: AppTokens.inkMuted
                font.pixelSize: 12
            }
            Rectangle {
                id: pill
                objectName: "order-card-pill"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(150, pillLabel.implicitWidth + 28); height: 24; radius: 12
                color: card.fill(card.pillTone)
                Rectangle { x: 8; anchors.verticalCenter: parent.verticalCenter; width: 7; height: 7; radius: 4; color: card.ink(card.pillTone) }
                Text {
                    id: pillLabel
                    x: 20; width: parent.width - 26
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.pillText
                    elide: Text.ElideRight
                    color: card.ink(card.pillTone)
                    font.pixelSize: 12; font.weight: Font.DemiBold
                }
            }
        }
        // Type and table.
        Text {
            width: parent.width
            height: 20
            text: card.meta + (card.slip !== "" ? "  " + card.slip : "")
            elide: Text.ElideRight
            color: AppTokens.inkMuted
            font.pixelSize: 13
        }
        // First items.
        Row {
            width: parent.width
            height: 20
            spacing: 6
            Text {
                width: parent.width - (more.active ? more.width + 6 : 0)
                text: card.itemsText
                elide: Text.ElideRight
                color: AppTokens.ink
                font.pixelSize: 13
            }
            Loader {
                id: more
                active: card.moreTag !== ""
                visible: active
                sourceComponent: Rectangle {
                    width: moreText.implicitWidth + 10; height: 20; radius: 6
                    color: card.fill("slate")
                    Text { id: moreText; anchors.centerIn: parent; text: card.moreTag; color: card.ink("slate"); font.pixelSize: 11 }
                }
            }
        }
        // The context line; when the kitchen screens did not get the order,
        // with its paper ticket.
        Rectangle {
            objectName: "order-card-context"
            width: parent.width
            height: 26
            radius: 8
            color: card.contextText !== "" ? card.fill(card.contextTone) : "transparent"
            Text {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8 + (printTicket.visible ? printTicket.width + 4 : 0)
                verticalAlignment: Text.AlignVCenter
                text: card.contextText
                elide: Text.ElideRight
                color: card.ink(card.contextTone)
                font.pixelSize: 12; font.weight: Font.DemiBold
            }
            // Built only on the cards that offer it: most never do.
            Loader {
                id: printTicket
                active: card.printKitchen
                visible: active
                anchors.right: parent.right; anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: Button {
                    id: printButton
                    objectName: "order.printKitchenQuick"
                    enabled: !card.kitchenPrinting
                    height: 22
                    text: Tr.t("ordersScreen.kitchen.printTicket")
                    onClicked: card.printKitchenTapped()
                    background: Rectangle {
                        radius: 6
                        color: card.ink(card.contextTone)
                        opacity: printButton.enabled ? 1 : 0.5
                    }
                    contentItem: Row {
                        spacing: 4
                        KitIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: "print"; color: "white" }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: printButton.text
                            color: "white"
                            font.pixelSize: 11; font.weight: Font.Bold
                        }
                    }
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: AppTokens.border }
        // Total, payment tag, quick action.
        Item {
            width: parent.width
            height: 48
            Text {
                id: totalText
                objectName: "order-card-total"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - payTag.width - quickButton.width - 16
                text: card.total
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 11
                font.pixelSize: 17; font.weight: Font.Bold
                font.strikeout: card.cancelled
                color: card.cancelled ? AppTokens.inkMuted : AppTokens.ink
            }
            Rectangle {
                id: payTag
                objectName: "order-card-pay"
                anchors.left: totalText.right; anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: payLabel.implicitWidth + (card.payCheck ? 26 : 12); height: 22; radius: 6
                color: card.fill(card.payTone)
                Text {
                    id: payLabel
                    anchors.centerIn: parent
                    text: (card.payCheck ? "✓ " : "") + card.payText
                    color: card.ink(card.payTone)
                    font.pixelSize: 11; font.weight: Font.DemiBold
                }
            }
            // Built only on the cards that have one.
            Loader {
                id: quickButton
                active: card.quick !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: active ? implicitWidth : 0
                sourceComponent: Button {
                    id: quickAction
                    objectName: card.quick === "approve" ? "order.acceptQuick" : "order.completePaymentQuick"
                    height: 48
                    text: card.quick === "approve" ? Tr.t("ordersScreen.approve") : Tr.t("orders.collect")
                    onClicked: card.quick === "approve" ? card.approveTapped() : card.collectTapped()
                    background: Rectangle { radius: 10; color: ColorManager.buttonColor }
                    contentItem: Text {
                        text: quickAction.text
                        color: "white"
                        font.pixelSize: 13; font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }
}
