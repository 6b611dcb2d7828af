import QtQuick
import Velmora.Core

// Its content at 1.06 when selected, 1.0 otherwise; at once when motion is
// to be reduced (the view that places it knows the till's wish).
Item {
    id: root
    property bool selected: false
    property bool reduceMotion: false
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item {
        id: holder
        anchors.fill: parent
        scale: root.selected ? 1.06 : 1.0
        Behavior on scale { enabled: !root.reduceMotion; NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }
}
