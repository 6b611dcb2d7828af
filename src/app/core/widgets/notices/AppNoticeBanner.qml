import QtQuick
import Velmora.Core

// One in-app notice drawn as a banner card. `notice` is one entry of a
// host's list ({id, kind, title, detail, actionLabel, hasAction}); the
// sync-only layer sets `text` and `kind` instead and gives no close.
Rectangle {
    id: banner
    property var notice: null
    property string text
    property string kind: notice ? notice.kind : "warning"
    property bool closable: false
    signal closeRequested()
    signal actionRequested()

    readonly property string title: notice ? notice.title : text
    readonly property string detail: notice ? notice.detail : ""
    readonly property color accent: kind === "success" ? AppTokens.success
                                   : kind === "warning" ? AppTokens.warning
                                   : kind === "error" ? AppTokens.danger : AppTokens.brand
    readonly property bool accentDark: (0.299 * accent.r + 0.587 * accent.g + 0.114 * accent.b) < 0.6
    readonly property color onAccent: accentDark ? "white" : "#0B2265"
    readonly property string kindIcon: kind === "success" ? "check_circle"
                                      : kind === "warning" ? "warning"
                                      : kind === "error" ? "error"
                                      : kind === "offline" ? "cloud_off" : "info"

    objectName: "appNotice.banner"
    implicitHeight: Math.max(48, row.implicitHeight + 24)
    implicitWidth: 480
    radius: 18
    color: Qt.tint(AppTokens.surface, Qt.rgba(accent.r, accent.g, accent.b, 0.07))
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.45)
    border.width: 1.2
    clip: true

    Accessible.role: Accessible.AlertMessage
    Accessible.name: detail.length ? title + ". " + detail : title

    MouseArea {
        anchors.fill: parent
        enabled: banner.closable
        onClicked: banner.closeRequested()
    }

    // Start-edge accent strip.
    Rectangle {
        width: 5
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        color: banner.accent
    }

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 17
        anchors.rightMargin: banner.closable ? 4 : 14
        spacing: 12

        Rectangle {
            id: circle
            width: 40; height: 40; radius: 20
            color: banner.accent
            anchors.verticalCenter: parent.verticalCenter
            KitIcon {
                anchors.centerIn: parent
                width: 23; height: 23
                name: banner.notice && banner.notice.icon ? banner.notice.icon : banner.kindIcon
                color: banner.onAccent
            }
        }
        Column {
            id: texts
            width: row.width - circle.width - row.spacing
                   - (action.visible ? action.width + row.spacing : 0)
                   - (close.visible ? close.width + row.spacing : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: banner.title
                color: AppTokens.ink
                font.family: "Cairo"
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(font.pixelSize * 1.35)
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                width: parent.width
                visible: banner.detail.length > 0
                text: banner.detail
                color: AppTokens.inkMuted
                font.family: "Cairo"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(font.pixelSize * 1.35)
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }
        Rectangle {
            id: action
            objectName: "appNotice.action"
            visible: !!banner.notice && banner.notice.hasAction
            anchors.verticalCenter: parent.verticalCenter
            height: Math.max(40, actionText.implicitHeight + 12)
            width: actionText.implicitWidth + 32
            radius: height / 2
            color: banner.accent
            Text {
                id: actionText
                anchors.centerIn: parent
                text: banner.notice && banner.notice.actionLabel ? banner.notice.actionLabel : ""
                color: banner.onAccent
                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(font.pixelSize * 1.2)
            }
            MouseArea { anchors.fill: parent; onClicked: banner.actionRequested() }
        }
        Item {
            id: close
            objectName: "appNotice.close"
            visible: banner.closable
            width: 44; height: 44
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: Tr.t("voDialog.close")
            KitIcon {
                anchors.centerIn: parent
                width: 20; height: 20
                name: "close"
                color: Qt.rgba(AppTokens.inkMuted.r, AppTokens.inkMuted.g, AppTokens.inkMuted.b, 0.85)
            }
            MouseArea { anchors.fill: parent; onClicked: banner.closeRequested() }
        }
    }
}
