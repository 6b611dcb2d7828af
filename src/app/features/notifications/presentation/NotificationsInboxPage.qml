import QtQuick
import QtQuick.Controls
import Velmora

// The store's notification feed: what needs a look first, the rest below,
// runs of one event folded into a group that a tap opens (and marks read).
Item {
    id: page
    objectName: "page.NotificationsInboxPage"
    property QtObject inbox: null
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true
    Component.onCompleted: if (NotificationsInboxes) inbox = NotificationsInboxes.make(page)

    Rectangle { anchors.fill: parent; color: AppTokens.surface }

    Item {
        id: bar
        width: parent.width
        height: Math.max(64, markAll.implicitHeight + 16)
        Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            text: Tr.t("inbox.title")
            font: Typography.titleLg.font
            color: AppTokens.ink
        }
        AppButton {
            id: markAll
            objectName: "pos-inbox-mark-all"
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 12
            variant: "outline"
            icon: "check"
            label: Tr.t("inbox.markAll")
            loading: page.inbox ? page.inbox.busy : false
            hasAction: page.inbox ? page.inbox.markAllEnabled : false
            onClicked: if (page.inbox) page.inbox.markAll()
        }
    }

    Item {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        readonly property string view: page.inbox ? page.inbox.view : "loading"

        AppLoadingIndicator {
            anchors.centerIn: parent
            visible: parent.view === "loading"
        }
        Column {
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 12
            visible: parent.view === "error"
            KitIcon { width: 48; height: 48; name: "error"; anchors.horizontalCenter: parent.horizontalCenter; color: AppTokens.inkMuted }
            Text {
                width: parent.width
                text: page.inbox ? page.inbox.errorText : ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font: Typography.bodyMd.font
                color: AppTokens.ink
            }
            AppButton {
                objectName: "pos-inbox-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                label: Tr.t("inbox.retry")
                onClicked: if (page.inbox) page.inbox.retry()
            }
        }
        AppEmptyState {
            anchors.fill: parent
            visible: parent.view === "empty"
            icon: "bell"
            title: "inbox.empty"
        }
        ListView {
            id: list
            objectName: "pos-inbox-list"
            anchors.fill: parent
            visible: parent.view === "list"
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            model: page.inbox ? page.inbox.rows : null
            onDragEnded: if (contentY < -64 && page.inbox) page.inbox.pull()
            header: Item {
                width: list.width
                height: page.inbox && page.inbox.pulling ? 40 : 0
                AppLoadingIndicator { anchors.centerIn: parent; visible: parent.height > 0 }
            }
            delegate: Item {
                id: row
                required property string rowKey
                required property string kind
                required property string title
                required property string subtitle
                required property string time
                required property bool unread
                required property bool expanded
                required property bool indented
                objectName: "pos-inbox-row-" + rowKey
                width: list.width
                height: kind === "header" ? 44 : kind === "calm" ? 40 : card.implicitHeight + 8

                Text {
                    visible: row.kind === "header"
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    text: row.title
                    font: Typography.titleMd.font
                    color: AppTokens.inkMuted
                    Accessible.role: Accessible.Heading
                    Accessible.name: row.title
                }
                Row {
                    visible: row.kind === "calm"
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    KitIcon { width: 20; height: 20; name: "check_circle"; color: AppTokens.inkMuted }
                    Text { text: row.title; font: Typography.bodyMd.font; color: AppTokens.inkMuted }
                }
                Rectangle {
                    id: card
                    visible: row.kind === "group" || row.kind === "item"
                    anchors.left: parent.left
                    anchors.leftMargin: row.indented ? 40 : 12
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    y: 4
                    implicitHeight: Math.max(56, texts.implicitHeight + 20)
                    height: implicitHeight
                    radius: 10
                    color: ColorManager.cardColor
                    border.color: AppTokens.border
                    Rectangle {
                        id: dot
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        radius: 5
                        color: row.unread ? ColorManager.accentColor : "transparent"
                    }
                    Column {
                        id: texts
                        anchors.left: dot.right
                        anchors.leftMargin: 12
                        anchors.right: trailing.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: row.title
                            // Mirrored with the page: a Latin title still
                            // starts at the dot in Arabic.
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font.family: Typography.bodyMd.font.family
                            font.pixelSize: Typography.bodyMd.font.pixelSize
                            font.bold: row.unread
                            color: AppTokens.ink
                        }
                        Text {
                            width: parent.width
                            visible: row.subtitle.length > 0
                            text: row.subtitle
                            horizontalAlignment: Text.AlignLeft
                            maximumLineCount: row.kind === "group" ? 1 : 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            font: Typography.bodySm.font
                            color: AppTokens.inkMuted
                        }
                    }
                    Row {
                        id: trailing
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Text { text: row.time; font: Typography.bodySm.font; color: AppTokens.inkMuted; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            visible: row.kind === "group"
                            text: row.expanded ? "\u25B4" : "\u25BE"
                            font: Typography.bodyMd.font
                            color: AppTokens.inkMuted
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: if (page.inbox) page.inbox.tap(row.rowKey)
                    }
                }
            }
        }
    }
}
