import QtQuick
import Velmora

// The header's status chips: the branch busy toggle, the kitchen display
// and the live link, each showing itself only when it has something to say.
// The gaps stay when a chip shows nothing, as the row is laid out.
Row {
    id: root
    objectName: "pos-status-pills"
    readonly property var parts: MainScreenParts
    spacing: 0

    BusyToggleChip { anchors.verticalCenter: parent.verticalCenter }
    Item { width: 8; height: 1 }
    KitchenOfflineChip {
        anchors.verticalCenter: parent.verticalCenter
        kind: root.parts ? root.parts.kitchenChip : ""
    }
    Item { width: 8; height: 1 }
    SyncHealthChip {
        anchors.verticalCenter: parent.verticalCenter
        text: root.parts ? root.parts.syncHealthText : ""
    }
}
