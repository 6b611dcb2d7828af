import QtQuick
import Velmora

// The warning banner at the top of the main screen while operations exist
// only on this device: it cannot be closed or swiped away, and offers
// "Sync now" while no upload runs. Under it, the review banner and the
// other-store pill of the sync status button when they apply.
Item {
    id: strip
    property var model: UnsyncedQueue
    property bool compact: false

    objectName: "pos-unsynced-strip"
    visible: !!model && model.stripShown
    implicitHeight: visible ? column.implicitHeight + (compact ? 6 : 8) + 4 : 0
    height: implicitHeight

    Column {
        id: column
        y: strip.compact ? 6 : 8
        width: Math.min(860, strip.width - 24)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        AppNoticeBanner {
            objectName: "pos-unsynced-banner"
            width: parent.width
            notice: strip.model && strip.model.stripShown ? strip.model.notice : null
            closable: false
            onActionRequested: strip.model.syncNow(strip)
        }
        SyncStatusButton {
            visible: strip.model && strip.model.statusRowShown
            anchors.horizontalCenter: parent.horizontalCenter
            model: strip.model
            compact: strip.compact
            showButton: false
        }
    }
}
