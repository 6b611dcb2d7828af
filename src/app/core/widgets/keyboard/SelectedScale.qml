import QtQuick
import Velmora.Core

// Its content at 1.06 when selected, 1.0 otherwise.
Item {
    id: root
    property bool selected: false
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item {
        id: holder
        anchors.fill: parent
        scale: root.selected ? 1.06 : 1.0
        Behavior on scale { enabled: !NavFeedback.reduceMotion(); NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }
}
