import QtQuick
import QtQuick.Controls
import Velmora

// The banner of the oldest waiting order: a pulsing bell, the order's
// number, type and age, its total and first items, and Accept, Details and
// Later (only Later, with the hint, while the till is locked); the chip to
// the rest of the queue when more orders wait. At 760 wide and more it is
// one line; narrower, the actions wrap under the text.
Rectangle {
    id: root
    property QtObject banner: null
    readonly property bool wide: width >= 760
    readonly property bool busy: banner ? banner.busy : false
    readonly property bool locked: banner ? banner.locked : false
    color: ColorManager.blueMainColor
    implicitHeight: layout.implicitHeight + 24 + 4
    Accessible.role: Accessible.AlertMessage
    Accessible.name: banner ? banner.spoken : ""

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 4
        color: ColorManager.accentColor
    }

    Item {
        id: layout
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        implicitHeight: root.wide ? Math.max(head.implicitHeight, actions.implicitHeight)
                                  : head.implicitHeight + 10 + actions.implicitHeight

        Row {
            id: head
            width: root.wide ? parent.width - actions.implicitWidth - 16 : parent.width
            spacing: 14
            Rectangle {
                id: bell
                width: 52; height: 52; radius: 26
                anchors.verticalCenter: parent.verticalCenter
                color: ColorManager.accentColor
                property real pulse: 0
                scale: 1 + 0.12 * pulse
                // A till that asks for no motion (or has its animations off)
                // keeps the bell still: an endless pulse is motion it refused.
                readonly property bool still: (AppRoot && AppRoot.animationsDisabled)
                                              || (NavFeedback ? NavFeedback.reduceMotion() : false)
                onStillChanged: if (still) pulse = 0
                SequentialAnimation on pulse {
                    running: !bell.still
                    loops: Animation.Infinite
                    NumberAnimation { from: 0; to: 1; duration: 450 }
                    NumberAnimation { from: 1; to: 0; duration: 450 }
                }
                KitIcon { anchors.centerIn: parent; width: 28; height: 28; name: "bell"; color: "white" }
            }
            Column {
                width: head.width - bell.width - head.spacing
                spacing: 6
                Text {
                    objectName: "newOrderAlert.title"
                    width: parent.width
                    elide: Text.ElideRight
                    text: root.banner ? root.banner.title : ""
                    color: "white"
                    font.family: "Cairo"; font.pixelSize: 24; font.weight: Font.Black
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    NewOrderChip { icon: root.banner ? root.banner.typeIcon : "bag"; text: root.banner ? root.banner.typeLabel : "" }
                    NewOrderChip {
                        visible: root.banner && root.banner.age.length > 0
                        icon: "schedule"; text: root.banner ? root.banner.age : ""
                    }
                    Text {
                        objectName: "newOrderAlert.amount"
                        LayoutMirroring.enabled: false
                        text: root.banner ? "\u2066" + root.banner.amount + "\u2069" : ""
                        color: "white"
                        font.family: "Inter"; font.pixelSize: 18; font.weight: Font.Bold
                    }
                    Rectangle {
                        objectName: "newOrderAlert.others"
                        visible: root.banner && root.banner.others > 0
                        enabled: !root.busy && !root.locked
                        opacity: enabled ? 1 : 0.5
                        width: othersText.implicitWidth + 20; height: 28; radius: 14
                        color: Qt.rgba(1, 1, 1, 0.24)
                        Text {
                            id: othersText
                            anchors.centerIn: parent
                            text: root.banner ? Tr.t("newOrderAlert.others").replace("{}", root.banner.others) : ""
                            color: "white"; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                        }
                        MouseArea { anchors.fill: parent; enabled: parent.enabled; onClicked: root.banner.openQueueFromView() }
                    }
                }
                Text {
                    visible: text.length > 0
                    width: parent.width
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    text: root.banner ? root.banner.itemsLine : ""
                    color: Qt.rgba(1, 1, 1, 0.9)
                    font.family: "Cairo"; font.pixelSize: 15
                }
            }
        }

        Row {
            id: actions
            // Placed by anchors alone in both forms: a position left by an
            // anchor that is dropped when the window narrows would stay put.
            anchors.right: root.wide ? parent.right : undefined
            anchors.verticalCenter: root.wide ? parent.verticalCenter : undefined
            anchors.left: root.wide ? undefined : parent.left
            anchors.top: root.wide ? undefined : head.bottom
            anchors.topMargin: 10
            spacing: 10
            Text {
                objectName: "newOrderAlert.unlockFirst"
                visible: root.locked
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("newOrderAlert.unlockFirst")
                color: "white"; font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
            }
            Button {
                objectName: "newOrderAlert.accept"
                visible: !root.locked
                enabled: !root.busy
                width: Math.max(148, implicitWidth); height: 56
                text: "✓  " + Tr.t("newOrderAlert.accept")
                font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold
                palette.button: "white"
                palette.buttonText: ColorManager.blueMainColor
                onClicked: root.banner.acceptFromView()
            }
            Button {
                objectName: "newOrderAlert.details"
                visible: !root.locked
                enabled: !root.busy
                width: Math.max(112, implicitWidth); height: 56
                flat: true
                text: Tr.t("newOrderAlert.details")
                font.family: "Cairo"; font.pixelSize: 16
                palette.buttonText: "white"
                background: Rectangle { color: "transparent"; radius: 8; border.color: "white"; border.width: 1 }
                onClicked: root.banner.detailsFromView()
            }
            Button {
                objectName: "newOrderAlert.snooze"
                enabled: !root.busy
                width: Math.max(96, implicitWidth); height: 56
                flat: true
                text: Tr.t("newOrderAlert.snooze")
                font.family: "Cairo"; font.pixelSize: 16
                palette.buttonText: "white"
                onClicked: root.banner.later()
            }
        }
    }
}
