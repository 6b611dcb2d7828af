import QtQuick
import Velmora

// A host of in-app notices over its content: the root's app-wide one
// (global, inset 16) or a local one inside a dialog or sheet. At most two
// notices, newest on top, in a column at most 560 wide.
Item {
    id: host
    objectName: global ? "appNoticeHost" : "appNoticeHost.local"
    default property alias content: holder.data
    property bool global: true
    // Local hosts: whether their dialog is the top-most one.
    property bool onTop: true
    property real topOffset: -1
    property real sideInset: 16
    readonly property AppNoticeHostState noticeState: hostState

    AppNoticeHostState {
        id: hostState
        hostItem: host
        global: host.global
        onTop: host.onTop
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    // The shown notices by id, so that a banner keeps its item (and its
    // entrance) while others come and go around it.
    property var noticeById: ({})
    ListModel { id: shownModel }
    function syncShown() {
        const next = hostState.notices
        const byId = {}
        for (const n of next) byId[n.id] = n
        host.noticeById = byId
        for (let i = shownModel.count - 1; i >= 0; --i)
            if (byId[shownModel.get(i).nid] === undefined) shownModel.remove(i)
        for (let j = 0; j < next.length; ++j) {
            if (j < shownModel.count && shownModel.get(j).nid === next[j].id) continue
            let at = -1
            for (let k = j + 1; k < shownModel.count; ++k)
                if (shownModel.get(k).nid === next[j].id) { at = k; break }
            if (at >= 0) shownModel.move(at, j, 1)
            else shownModel.insert(j, {nid: next[j].id})
        }
    }
    Connections {
        target: hostState
        function onNoticesChanged() { host.syncShown() }
    }
    Component.onCompleted: syncShown()

    Column {
        id: column
        z: 1000
        spacing: 8
        width: Math.min(560, host.width - 2 * host.sideInset)
        anchors.horizontalCenter: parent.horizontalCenter
        y: host.topOffset >= 0 ? host.topOffset : 12
        Repeater {
            model: shownModel
            delegate: Item {
                id: slot
                required property int nid
                readonly property var modelData: host.noticeById[nid] || null
                objectName: "notice-" + nid
                width: column.width
                height: b.height
                opacity: 0
                Component.onCompleted: enter.start()
                NumberAnimation {
                    id: enter
                    target: slot; property: "opacity"
                    from: NavFeedback.reduceMotion() ? 1 : 0; to: 1
                    duration: 240; easing.type: Easing.OutCubic
                }
                AppNoticeBanner {
                    id: b
                    notice: slot.modelData
                    closable: true
                    width: parent.width
                    onCloseRequested: hostState.dismissOne(slot.nid)
                    onActionRequested: hostState.runAction(slot.nid)
                    // Swiped sideways, it closes.
                    DragHandler {
                        objectName: "notice-dismiss-" + slot.nid
                        yAxis.enabled: false
                        onActiveChanged: if (!active && Math.abs(b.x) > b.width / 3) hostState.dismissOne(slot.nid)
                                         else if (!active) b.x = 0
                    }
                }
            }
        }
    }
}
