import QtQuick
import Velmora

// The strength of a new password: a bar at 1/3, 2/3 or full in the danger,
// warning or success colour with its label, and the policy hint under it.
Column {
    id: meter
    objectName: "passwordStrengthMeter"
    property string password
    readonly property string level: PasswordStrengthRules.level(password)
    readonly property color tone: level === "strong" ? AppTokens.success : level === "fair" ? AppTokens.warning : AppTokens.danger
    spacing: 6
    width: parent ? parent.width : 300

    Item {
        width: parent.width
        height: Math.max(label.implicitHeight, 8)
        Rectangle {
            id: track
            anchors.left: parent.left
            anchors.right: label.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            height: 8
            radius: 4
            color: AppTokens.border
            Rectangle {
                objectName: "passwordStrengthMeter.fill"
                anchors.left: parent.left
                height: parent.height
                radius: 4
                width: parent.width * PasswordStrengthRules.fill(meter.password)
                color: meter.tone
                Behavior on width { NumberAnimation { duration: 150 } }
            }
        }
        Text {
            horizontalAlignment: Text.AlignLeft
            id: label
            objectName: "passwordStrengthMeter.label"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t(meter.level === "strong" ? "Strong" : meter.level === "fair" ? "Fair" : "Weak")
            color: meter.tone
            font.family: Typography.bodySm.font.family
            font.pixelSize: 13
            font.weight: Font.Bold
        }
    }
    Text {
        horizontalAlignment: Text.AlignLeft
        width: parent.width
        wrapMode: Text.WordWrap
        text: Tr.t("auth_pw_policy_hint")
        color: AppTokens.inkMuted
        font.family: Typography.bodySm.font.family
        font.pixelSize: 12
    }
}
