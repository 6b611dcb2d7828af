import QtQuick
import QtQuick.Controls
import Velmora.Core

// The kit's animated button: filled, outline, text or destructive; sm, md or
// lg. Without an action (hasAction false) or while loading it is inactive:
// inactive colours, no press scale, taps ignored.
Rectangle {
    id: btn
    property string label
    property string variant: "filled"
    property string size: "md"
    property string icon
    property bool loading: false
    property bool fullWidth: false
    property bool hasAction: true
    signal clicked()

    readonly property bool active: hasAction && !loading
    readonly property bool dark: ColorManager.isDark
    readonly property color mutedC: AppTokens.muted
    readonly property color navText: PosNavColors.text
    readonly property color labelColor: {
        if (variant === "filled") return active && dark ? "#0B2265" : "white"
        if (variant === "destructive") return "white"
        return active ? navText : mutedC
    }

    implicitHeight: size === "sm" ? 48 : size === "lg" ? 72 : 60
    implicitWidth: content.implicitWidth + 2 * (size === "sm" ? 12 : 20)
    width: fullWidth && parent ? parent.width : implicitWidth
    radius: 8
    color: {
        const m = Qt.rgba(mutedC.r, mutedC.g, mutedC.b, 0.3)
        if (variant === "filled") return active ? (dark ? "white" : ColorManager.blueMainColor) : m
        if (variant === "destructive") return active ? AppTokens.danger : m
        return "transparent"
    }
    border.width: variant === "outline" ? 1.5 : 0
    border.color: active ? navText : Qt.rgba(mutedC.r, mutedC.g, mutedC.b, 0.3)
    Behavior on color { ColorAnimation { duration: 120 } }
    Behavior on implicitHeight { NumberAnimation { duration: 120 } }
    scale: area.pressed && active ? 0.95 : 1.0
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    Accessible.role: Accessible.Button
    Accessible.name: label

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        visible: !btn.loading
        KitIcon { visible: btn.icon.length > 0; width: 20; height: 20; name: btn.icon; color: btn.labelColor; anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: btn.label
            elide: Text.ElideRight
            color: btn.labelColor
            font.family: Typography.button.font.family
            font.weight: Typography.button.font.weight
            font.pixelSize: btn.size === "sm" ? 16 : 18
        }
    }
    // Made only while loading: a screen holds many buttons and few of them
    // ever spin.
    Loader {
        anchors.centerIn: parent
        active: btn.loading
        sourceComponent: BusyIndicator { objectName: "appButton.spinner"; running: true; width: 18; height: 18 }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: btn.active
        onClicked: btn.clicked()
    }
}
