import QtQuick
import Velmora.Core

// While the store is paused (sync-only) and a session token is cached, a
// sticky warning banner stands at the top and the page fills the space
// below it; otherwise the page is shown unchanged.
Item {
    id: layer
    objectName: "syncOnlyBannerLayer"
    default property alias content: holder.data
    // The till's paused-store flag (the app shell gives the root's).
    property alias syncOnly: model.syncOnly
    // The till's preference store, where the session token is read (the app
    // shell gives the root's).
    property alias prefs: model.prefs
    readonly property bool bannerShown: model.shown

    SyncOnlyBannerModel { id: model }
    Component.onCompleted: model.refresh()

    AppNoticeBanner {
        id: banner
        objectName: "storeSyncOnly.banner"
        visible: layer.bannerShown
        notice: ({id: model.noticeId, kind: "warning", title: model.message, detail: "", hasAction: false})
        closable: false
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        Accessible.role: Accessible.AlertMessage
    }

    Item {
        id: holder
        anchors.top: layer.bannerShown ? banner.bottom : parent.top
        anchors.topMargin: layer.bannerShown ? 4 : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
