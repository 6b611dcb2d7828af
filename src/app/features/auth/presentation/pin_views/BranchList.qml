import QtQuick
import QtQuick.Controls
import Velmora

// The branch cards (or the "no branches" text); tapping a card selects it
// unless a selection runs. `selected` fires once a branch was accepted.
Item {
    id: list
    signal selected()
    property alias vm: vm

    BranchListModel {
        id: vm
        ports: SignInPorts
        noticeContext: list
        onSelected: list.selected()
    }

    Text {
        objectName: "branch.empty"
        visible: vm.empty
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 440)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: Tr.t("No branches found for this store. Contact your admin.")
        color: AppTokens.inkMuted
        font.family: Typography.bodyLg.font.family
        font.pixelSize: 16
    }

    ListView {
        id: view
        objectName: "branch.list"
        visible: !vm.empty
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: vm.branches
        ScrollBar.vertical: ScrollBar {}
        delegate: AppCard {
            id: card
            required property string branchId
            required property string label
            required property string address
            required property bool pending
            objectName: "branch.card." + branchId
            width: view.width
            tappable: !vm.loading
            padding: 16
            onTapped: vm.select(branchId)
            Item {
                width: parent.width
                implicitHeight: Math.max(texts.implicitHeight, 28)
                Column {
                    id: texts
                    anchors.left: parent.left
                    anchors.right: trailing.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        elide: Text.ElideRight
                        text: card.label
                        color: AppTokens.ink
                        font.family: Typography.bodyLg.font.family
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        visible: card.address !== ""
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        text: card.address
                        color: AppTokens.inkMuted
                        font.family: Typography.bodySm.font.family
                        font.pixelSize: 13
                    }
                }
                Item {
                    id: trailing
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24; height: 24
                    BusyIndicator {
                        objectName: "branch.spinner." + card.branchId
                        anchors.fill: parent
                        visible: card.pending
                        running: visible
                    }
                    PinViewIcon {
                        anchors.fill: parent
                        visible: !card.pending
                        name: "chevron"
                        mirrored: I18n.isRtl
                        color: AppTokens.muted
                    }
                }
            }
        }
    }
}
