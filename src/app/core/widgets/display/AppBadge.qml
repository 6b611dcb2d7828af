import QtQuick
import Velmora.Core

// A status badge: the variant's colour at 10 % behind a semibold caption.
Rectangle {
    id: badge
    property string label
    property string variant: "neutral"
    property bool dot: false
    readonly property color base: variant === "primary" ? AppTokens.brand : variant === "success" ? AppTokens.success
                                  : variant === "warning" ? AppTokens.warning : variant === "danger" ? AppTokens.danger : AppTokens.muted
    readonly property color ink: variant === "warning" ? AppTokens.warningInk : base
    implicitHeight: t.implicitHeight + 8
    implicitWidth: row.implicitWidth + 2 * (dot ? 8 : 12)
    radius: 4
    color: Qt.rgba(base.r, base.g, base.b, 0.10)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Rectangle { visible: badge.dot; width: 6; height: 6; radius: 3; color: badge.ink; anchors.verticalCenter: parent.verticalCenter }
        Text { id: t; text: badge.label; color: badge.ink; font.family: Typography.caption.font.family; font.pixelSize: Typography.caption.size; font.weight: Font.DemiBold }
    }
}
