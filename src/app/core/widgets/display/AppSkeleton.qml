import QtQuick
import Velmora.Core

// A loading placeholder with a sweeping shimmer.
Rectangle {
    id: sk
    property real cornerRadius: 12
    radius: cornerRadius
    color: Qt.rgba(AppTokens.muted.r, AppTokens.muted.g, AppTokens.muted.b, 0.2)
    clip: true
    Rectangle {
        id: shimmer
        width: sk.width / 2; height: sk.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(AppTokens.muted.r, AppTokens.muted.g, AppTokens.muted.b, 0.10) }
            GradientStop { position: 0.5; color: Qt.rgba(AppTokens.muted.r, AppTokens.muted.g, AppTokens.muted.b, 0.05) }
            GradientStop { position: 1; color: Qt.rgba(AppTokens.muted.r, AppTokens.muted.g, AppTokens.muted.b, 0.10) }
        }
        NumberAnimation on x { from: -sk.width / 2; to: sk.width; duration: 1200; loops: Animation.Infinite; running: sk.visible }
    }
}
