import QtQuick
import Velmora

// A 24-wide fade at one end of the chip strip: the colour on the opaque
// side running to transparent towards the middle. It takes no touches.
Rectangle {
    id: edge
    property color fill: ColorManager.surfaceColor
    property bool opaqueLeft: true
    width: 24
    LayoutMirroring.enabled: false
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: edge.opaqueLeft ? edge.fill : Qt.rgba(edge.fill.r, edge.fill.g, edge.fill.b, 0) }
        GradientStop { position: 1; color: edge.opaqueLeft ? Qt.rgba(edge.fill.r, edge.fill.g, edge.fill.b, 0) : edge.fill }
    }
}
