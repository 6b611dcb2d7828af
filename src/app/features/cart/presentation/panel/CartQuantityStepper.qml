import QtQuick
import Velmora

// Minus (a delete at quantity 1), the quantity, plus. One tap, one step.
Rectangle {
    id: stepper
    property int lineIndex
    property int quantity: 1
    property string keySuffix
    signal minus()
    signal plus()
    implicitWidth: row.implicitWidth + 4
    implicitHeight: 52
    radius: 12
    color: "transparent"
    border.color: Qt.rgba(PosNavColors.text.r, PosNavColors.text.g, PosNavColors.text.b, 0.18)
    Row {
        id: row
        anchors.centerIn: parent
        CartStepButton {
            objectName: "cart-line-minus-" + stepper.keySuffix
            icon: stepper.quantity > 1 ? "remove" : "delete"
            label: stepper.quantity > 1 ? Tr.t("posOrders.less") : Tr.t("posOrders.delete")
            onActivated: stepper.minus()
        }
        Text {
            objectName: "cart-line-qty-" + stepper.keySuffix
            width: 28
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: stepper.quantity
            color: PosNavColors.text
            font.pixelSize: 16; font.weight: Font.Medium
        }
        CartStepButton {
            objectName: "cart-line-plus-" + stepper.keySuffix
            icon: "add"
            label: Tr.t("posOrders.more")
            onActivated: stepper.plus()
        }
    }
}
