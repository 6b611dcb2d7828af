import QtQuick
import Velmora.Core

// A bordered panel on the surface colour.
Rectangle {
    property real padding: 16
    default property alias content: inner.data
    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding
    color: VoDialogKit.colors.surface
    border.width: 1
    border.color: VoDialogKit.colors.border
    radius: 16
    Item { id: inner; anchors.fill: parent; anchors.margins: parent.padding }
}
