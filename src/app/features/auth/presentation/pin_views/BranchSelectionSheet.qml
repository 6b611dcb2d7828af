import QtQuick
import QtQuick.Controls
import Velmora

// The branch choice as a bottom sheet, 70 % of the window high; finishes
// with true once a branch was accepted, undefined when dismissed.
VoSheet {
    id: sheet
    objectName: "branchSheet"
    parent: Overlay.overlay
    dismissible: true
    height: parent ? parent.height * 0.7 : 500

    Item {
        width: sheet.width
        height: sheet.height
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        Rectangle {
            anchors.top: parent.top
            anchors.topMargin: 10
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 4; radius: 2
            color: AppTokens.border
        }
        Text {
            id: title
            objectName: "branchSheet.title"
            anchors.top: parent.top
            anchors.topMargin: 24
            anchors.horizontalCenter: parent.horizontalCenter
            text: Tr.t("Select a branch")
            color: AppTokens.ink
            font.family: Typography.titleMd.font.family
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        BranchList {
            anchors.top: title.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            width: parent.width
            onSelected: sheet.closeWith(true)
        }
    }
}
