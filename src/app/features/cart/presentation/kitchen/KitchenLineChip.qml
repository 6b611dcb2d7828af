import QtQuick
import QtQuick.Controls
import Velmora

// The kitchen chip of one cart line: a toggle for a line waiting for the
// kitchen (ticked goes now, unticked is held), a tag for a sent or counter
// line, nothing while manual kitchen send is off or in delivery.
Item {
    id: root
    property CartKitchenSend kitchen
    property int lineIndex: -1
    // Re-read on every change of the cart, the mode or a tick.
    readonly property int revision: kitchen ? kitchen.revision : 0
    readonly property bool shown: revision >= 0 && kitchen !== null && kitchen.chipVisible(lineIndex)
    readonly property string state_: shown ? kitchen.lineState(lineIndex) : ""
    readonly property bool toggle: state_ === "fresh" || state_ === "held"
    readonly property bool ticked: shown && revision >= 0 && kitchen.lineTicked(lineIndex)
    readonly property string label: shown && revision >= 0 ? kitchen.lineLabel(lineIndex) : ""

    visible: shown
    implicitWidth: shown ? content.implicitWidth + 20 : 0
    implicitHeight: shown ? (toggle ? 40 : 24) : 0

    Rectangle {
        objectName: root.shown && root.toggle ? root.kitchen.chipKey(root.lineIndex) : ""
        anchors.fill: parent
        radius: 10
        visible: root.toggle
        color: root.ticked ? Qt.rgba(PosNavColors.text.r, PosNavColors.text.g, PosNavColors.text.b, 0.10) : "transparent"
        border.width: 1
        border.color: root.ticked ? PosNavColors.text
                                  : Qt.rgba(PosNavColors.muted.r, PosNavColors.muted.g, PosNavColors.muted.b, 0.6)
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: root.ticked
        Accessible.name: root.kitchen ? root.kitchen.chipAccessibleName : ""
        MouseArea { anchors.fill: parent; onClicked: root.kitchen.toggleLine(root.lineIndex) }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        readonly property color ink: root.state_ === "sent" ? "#359742"
                                     : (root.toggle && root.ticked ? PosNavColors.text : PosNavColors.muted)
        KitIcon {
            visible: root.toggle
            width: 18; height: 18
            name: root.ticked ? "check_circle" : "circle"
            color: content.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        VelmoraChefHat {
            visible: root.toggle
            size: 16; width: 16; height: 16
            color: content.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        KitIcon {
            visible: !root.toggle
            width: 15; height: 15
            name: root.state_ === "counter" ? "store" : "check_circle"
            color: content.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: root.shown ? "cart-chef-hat-label-" + root.lineIndex : ""
            text: root.label
            color: content.ink
            font.pixelSize: 11
            font.weight: Font.Medium
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
