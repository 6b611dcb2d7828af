import QtQuick
import Velmora

// The prints waiting for their printer, each with its own reprint; nothing
// at all while none waits.
Rectangle {
    id: section
    objectName: "printer-drawer-pending"
    property QtObject drawer: null
    property var dt: function(key, args) { return key }
    readonly property int count: drawer && drawer.pending ? drawer.pending.count : 0
    visible: count > 0
    height: visible ? pendingColumn.implicitHeight + 24 : 0
    radius: 12
    color: "#FFFFFBEB"
    border.width: 1; border.color: "#FFFDE68A"
    Column {
        id: pendingColumn
        x: 12; y: 12; width: parent.width - 24
        spacing: 8
        Text { text: section.dt("hwHub.queue.title"); Accessible.role: Accessible.Heading; color: ColorManager.inkOr("#FF0F1B3D"); font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold }
        Text { width: parent.width; text: section.dt("hwHub.queue.hint"); wrapMode: Text.WordWrap; color: ColorManager.mutedOr("#FF64748B"); font.family: "Cairo"; font.pixelSize: 13 }
        Repeater {
            model: section.drawer ? section.drawer.pending : null
            delegate: Item {
                required property string jobId
                required property string title
                required property string since
                required property bool retrying
                width: pendingColumn.width
                height: 48
                KitIcon { id: jobIcon; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: "print"; color: ColorManager.mutedOr("#FF64748B") }
                Column {
                    anchors.left: jobIcon.right; anchors.leftMargin: 8
                    anchors.right: reprint.left; anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text { objectName: "pending-print-title-" + jobId; width: parent.width; text: title; elide: Text.ElideRight; maximumLineCount: 1; color: ColorManager.inkOr("#FF0F1B3D"); font.family: "Cairo"; font.pixelSize: 14; font.bold: true }
                    Text { objectName: "pending-print-since-" + jobId; width: parent.width; text: since; color: ColorManager.mutedOr("#FF64748B"); font.family: "Cairo"; font.pixelSize: 12 }
                }
                PosPrimaryButton {
                    id: reprint
                    objectName: "pending-print-" + jobId
                    anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                    height: 40
                    icon: "print"
                    label: section.dt("hwHub.queue.reprint")
                    busy: retrying
                    hasAction: !retrying
                    onClicked: section.drawer.retry(jobId)
                }
            }
        }
    }
}
