import QtQuick
import QtQuick.Controls
import Velmora.Core

// A plain dialog: title with a close button, scrollable content and a row
// of actions at the end edge. Closes on a tap outside.
VoDialogPopup {
    id: dlg
    property string title
    default property alias body: contentHolder.data
    property alias actions: actionRow.data

    Rectangle {
        objectName: "appDialog"
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        height: col.implicitHeight + 48
        radius: 16
        color: AppTokens.surface
        Column {
            id: col
            x: 24; y: 24
            width: parent.width - 48
            Row {
                width: parent.width
                Text {
                    width: parent.width - 44
                    text: dlg.title
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Typography.titleLg.font
                    color: AppTokens.ink
                }
                Item {
                    objectName: "appDialog.close"
                    width: 44; height: 44
                    KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "close"; color: AppTokens.inkMuted }
                    MouseArea { anchors.fill: parent; onClicked: dlg.closeWith(undefined) }
                }
            }
            Item { width: 1; height: 16 }
            Flickable {
                width: parent.width
                height: Math.min(contentHolder.childrenRect.height, 480)
                contentHeight: contentHolder.childrenRect.height
                clip: true
                Item { id: contentHolder; width: parent.width; height: childrenRect.height }
            }
            Item { width: 1; height: actionRow.children.length ? 24 : 0 }
            Row {
                id: actionRow
                anchors.right: parent.right
                spacing: 8
            }
        }
    }
}
