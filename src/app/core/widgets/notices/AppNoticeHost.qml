import QtQuick
import Velmora.Core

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
    // Notices appear at once, without fading in (the app shell gives the
    // till's wish).
    property bool reduceMotion: false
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

    Column {
        id: column
        z: 1000
        spacing: 8
        width: Math.min(560, host.width - 2 * host.sideInset)
        anchors.horizontalCenter: parent.horizontalCenter
        y: host.topOffset >= 0 ? host.topOffset : 12
        // The C++ list tells the repeater which notice came, went or
        // changed, so a banner keeps its item (and its entrance) while
        // others come and go around it.
        Repeater {
            model: hostState.notices
            delegate: Item {
                id: slot
                required property int noticeId
                required property var notice
                objectName: "notice-" + noticeId
                width: column.width
                height: b.height
                opacity: 0
                Component.onCompleted: enter.start()
                NumberAnimation {
                    id: enter
                    target: slot; property: "opacity"
                    from: host.reduceMotion ? 1 : 0; to: 1
                    duration: 240; easing.type: Easing.OutCubic
                }
                AppNoticeBanner {
                    id: b
                    notice: slot.notice
                    closable: true
                    width: parent.width
                    onCloseRequested: hostState.dismissOne(slot.noticeId)
                    onActionRequested: hostState.runAction(slot.noticeId)
                    // Swiped sideways, it closes.
                    DragHandler {
                        objectName: "notice-dismiss-" + slot.noticeId
                        yAxis.enabled: false
                        onActiveChanged: if (!active && Math.abs(b.x) > b.width / 3) hostState.dismissOne(slot.noticeId)
                                         else if (!active) b.x = 0
                    }
                }
            }
        }
    }
}
