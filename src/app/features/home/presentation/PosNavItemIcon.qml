import QtQuick
import Velmora

// A navigation entry's icon, with the orders badge on "orders" and the
// devices dot on "devices".
Item {
    id: root
    property string navId
    property bool selected: false
    property color color: "#475569"
    property real size: 24
    implicitWidth: size
    implicitHeight: size

    readonly property var parts: MainScreenParts

    KitIcon {
        anchors.fill: parent
        name: "nav." + root.navId
        fallbackName: "ring"
        tinted: root.selected
        color: root.color
    }

    // Unseen orders pulse; otherwise the orders waiting for approval.
    Rectangle {
        id: ordersBadge
        readonly property string label: root.navId === "orders" && root.parts ? root.parts.ordersBadgeText : ""
        readonly property bool pulses: root.parts ? root.parts.ordersBadgePulses : false
        objectName: pulses ? "orders-unseen-badge" : "orders-badge"
        visible: label !== ""
        height: 16
        width: Math.max(16, badgeText.implicitWidth + 8)
        radius: 8
        x: root.width - width / 2 - 2
        y: -5
        color: pulses ? ColorManager.accentColor : ColorManager.verticalColor
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: ordersBadge.label
            color: "white"
            font.pixelSize: 10
            font.weight: Font.Bold
            // A triangle wave over 1200 ms, eased, lifts the label by 15 %.
            SequentialAnimation on scale {
                running: ordersBadge.visible && ordersBadge.pulses && !(AppRoot && AppRoot.animationsDisabled)
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 1.15; duration: 600; easing.type: Easing.InOutQuad }
                NumberAnimation { from: 1.15; to: 1; duration: 600; easing.type: Easing.InOutQuad }
            }
        }
    }

    Rectangle {
        readonly property string dot: root.navId === "devices" && root.parts ? root.parts.devicesDot : ""
        objectName: dot === "" ? "" : "devices-dot-" + dot
        visible: dot !== ""
        width: 8
        height: 8
        radius: 4
        x: root.width - 6
        y: 0
        color: dot === "warn" ? (ScreenTheme.dark ? "#FBBF24" : "#F59E0B") : (ScreenTheme.dark ? "#34D399" : "#0E7A4F")
        Accessible.name: dot === "warn" ? Tr.t("nav.devicesWarn") : Tr.t("nav.devicesOk")
    }
}
