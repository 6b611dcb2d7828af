import QtQuick
import QtQuick.Controls
import Velmora

// The parked carts list: a row per cart with its recall and delete, the
// empty state, and the notices raised while it is open.
Item {
    id: root
    property real maxHeight: 600
    readonly property ParkedCartsSheetCubit sheetState: cubit
    property string noticeText
    signal recalled()
    implicitHeight: Math.min(maxHeight, col.implicitHeight)
    implicitWidth: 520
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    ParkedCartsSheetCubit {
        id: cubit
        dialogs: VoDialogPresenter
        context: ParkedCarts
        onNotice: (kind, key, args) => root.noticeText = Tr.t(key, args)
        onRecalled: root.recalled()
    }
    Component.onCompleted: cubit.open()
    Component.onDestruction: cubit.close()

    Column {
        id: col
        width: root.width
        padding: 16
        spacing: 12
        Rectangle { width: 44; height: 5; radius: 3; color: VoDialogKit.colors.border; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            objectName: "parked-title"
            width: col.width - 32
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("hold.title")
            color: VoDialogKit.colors.title
            font.pixelSize: 20; font.weight: Font.Bold
        }
        Rectangle {
            objectName: "parked-notice"
            visible: root.noticeText.length > 0
            width: col.width - 32; height: noticeLine.implicitHeight + 16; radius: 10
            color: Qt.rgba(AppTokens.muted.r, AppTokens.muted.g, AppTokens.muted.b, 0.12)
            Text { id: noticeLine; anchors.centerIn: parent; width: parent.width - 24; text: root.noticeText; wrapMode: Text.Wrap; color: AppTokens.ink; font.pixelSize: 14 }
        }
        BusyIndicator { visible: cubit.loading; running: cubit.loading; anchors.horizontalCenter: parent.horizontalCenter }
        AppEmptyState {
            objectName: "parked-empty"
            visible: !cubit.loading && cubit.empty
            width: col.width - 32
            icon: "schedule"
            title: "hold.empty"
            message: "hold.emptyHint"
        }
        ListView {
            id: list
            objectName: "parked-list"
            visible: !cubit.loading && !cubit.empty
            width: col.width - 32
            height: Math.min(contentHeight, root.maxHeight - 120)
            clip: true
            spacing: 8
            model: cubit.carts
            delegate: Rectangle {
                required property string cartId
                required property string rowKey
                required property string recallKey
                required property string title
                required property string preview
                required property string age
                objectName: rowKey
                width: list.width; height: 84; radius: 12
                color: "transparent"
                border.color: VoDialogKit.colors.border
                Column {
                    anchors.left: parent.left; anchors.leftMargin: 12
                    anchors.right: actions.left; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text { width: parent.width; horizontalAlignment: Text.AlignLeft; text: title; elide: Text.ElideRight; maximumLineCount: 1; color: VoDialogKit.colors.title; font.pixelSize: 15; font.weight: Font.DemiBold }
                    Text { width: parent.width; horizontalAlignment: Text.AlignLeft; text: preview; elide: Text.ElideRight; maximumLineCount: 1; color: VoDialogKit.colors.body; font.pixelSize: 13 }
                    Text { visible: age.length > 0; width: parent.width; horizontalAlignment: Text.AlignLeft; text: age; color: VoDialogKit.colors.body; font.pixelSize: 12 }
                }
                Row {
                    id: actions
                    anchors.right: parent.right; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    ToolButton {
                        objectName: "parked-delete-" + cartId
                        enabled: !cubit.busy
                        ToolTip.text: Tr.t("hold.delete")
                        ToolTip.visible: hovered
                        contentItem: KitIcon { width: 20; height: 20; name: "cancel"; color: "#DC2626" }
                        onClicked: cubit.remove(cartId)
                    }
                    Button {
                        objectName: recallKey
                        enabled: !cubit.busy
                        text: Tr.t("hold.recall")
                        onClicked: cubit.recall(cartId)
                    }
                }
            }
        }
    }
}
