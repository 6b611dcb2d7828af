import QtQuick
import QtQuick.Controls
import Velmora

// The complaints tab: Open / Closed, the refresh, the list of complaints
// (one expanded at a time) with the decision buttons of an open one, and
// the dialogs of a partial amount and a rejection reason.
Item {
    id: view
    objectName: "issues-view"
    OrderIssuesModel { id: issuesModel; till: OrdersScreenTill }
    property string dialogIssue: ""
    property string dialogHint: ""

    Row {
        id: top
        x: 12; y: 8
        width: parent.width - 24; height: 48
        spacing: 8
        Repeater {
            model: ["open", "closed"]
            delegate: Button {
                required property string modelData
                objectName: "issues-filter-" + modelData
                anchors.verticalCenter: parent.verticalCenter
                checkable: false
                highlighted: issuesModel.filter === modelData
                text: Tr.t("issues." + modelData)
                onClicked: issuesModel.chooseFilter(modelData)
            }
        }
        Item { width: Math.max(0, top.width - 300); height: 1 }
        ToolButton {
            objectName: "issues-refresh"
            anchors.verticalCenter: parent.verticalCenter
            text: "⟳"
            ToolTip.text: Tr.t("issues.refresh")
            onClicked: issuesModel.load()
        }
    }

    Item {
        anchors.top: top.bottom; anchors.topMargin: 8
        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        BusyIndicator { objectName: "issues-loading"; anchors.centerIn: parent; visible: issuesModel.loading; running: visible }
        Column {
            objectName: "issues-failed"
            anchors.centerIn: parent
            visible: !issuesModel.loading && issuesModel.failed
            spacing: 12
            Text { text: Tr.t("issues.loadFailed"); color: AppTokens.ink; font.pixelSize: 16 }
            Button { objectName: "issues-retry"; anchors.horizontalCenter: parent.horizontalCenter; text: Tr.t("issues.retry"); onClicked: issuesModel.load() }
        }
        Text {
            objectName: "issues-empty"
            anchors.centerIn: parent
            visible: !issuesModel.loading && !issuesModel.failed && issuesModel.empty
            text: Tr.t("issues.empty")
            color: AppTokens.inkMuted; font.pixelSize: 16
        }
        ListView {
            id: list
            objectName: "issues-list"
            anchors.fill: parent
            anchors.leftMargin: 12; anchors.rightMargin: 12
            visible: !issuesModel.loading && !issuesModel.failed && !issuesModel.empty
            spacing: 10
            clip: true
            model: issuesModel.issues
            onDragEnded: if (contentY < -80) issuesModel.load()
            delegate: Rectangle {
                id: tile
                required property string issueId
                required property string title
                required property string subtitle
                required property string requested
                required property string partialHint
                required property string statusText
                required property string statusTone
                required property bool actionable
                required property bool expanded
                required property bool saving
                required property string lines
                required property string note
                required property string photo
                required property string rejectedWhy
                readonly property color tone: statusTone === "green" ? "#00CC66" : statusTone === "red" ? "#FF6666"
                                              : statusTone === "brand" ? PosNavColors.text : AppTokens.inkMuted
                objectName: "issue-tile-" + issueId
                width: list.width
                height: body.implicitHeight + 24
                radius: 14
                color: ColorManager.surfaceColor
                border.color: AppTokens.border
                MouseArea { anchors.fill: parent; onClicked: issuesModel.expand(tile.issueId) }
                Column {
                    id: body
                    x: 12; y: 12
                    width: parent.width - 24
                    spacing: 6
                    Item {
                        width: parent.width; height: Math.max(left.implicitHeight, right.implicitHeight)
                        Column {
                            id: left
                            // Anchored, so a right-to-left tile mirrors it away from the status.
                            anchors.left: parent.left
                            width: parent.width - right.width - 12
                            Text { objectName: "issue-title"; width: parent.width; text: tile.title; elide: Text.ElideRight; color: AppTokens.ink; font.pixelSize: 15; font.weight: Font.Bold }
                            Text { width: parent.width; visible: text !== ""; text: tile.subtitle; elide: Text.ElideRight; color: AppTokens.inkMuted; font.pixelSize: 12 }
                        }
                        Column {
                            id: right
                            anchors.right: parent.right
                            spacing: 4
                            Text { objectName: "issue-requested"; anchors.right: parent.right; text: tile.requested; color: AppTokens.ink; font.pixelSize: 13 }
                            Rectangle {
                                anchors.right: parent.right
                                width: statusLabel.implicitWidth + 16; height: 22; radius: 11
                                color: Qt.rgba(tile.tone.r, tile.tone.g, tile.tone.b, 0.1)
                                Text { id: statusLabel; objectName: "issue-status"; anchors.centerIn: parent; text: tile.statusText; color: tile.tone; font.pixelSize: 12; font.weight: Font.DemiBold }
                            }
                        }
                    }
                    Column {
                        visible: tile.expanded
                        width: parent.width
                        spacing: 6
                        Rectangle { width: parent.width; height: 1; color: AppTokens.border }
                        Text { width: parent.width; visible: text !== ""; text: tile.lines; wrapMode: Text.Wrap; color: AppTokens.ink; font.pixelSize: 13 }
                        Text { width: parent.width; visible: text !== ""; text: tile.note; wrapMode: Text.Wrap; color: AppTokens.inkMuted; font.pixelSize: 13 }
                        RoundedTileImage {
                            objectName: "issue-photo"
                            visible: tile.photo !== "" && !failed
                            cache: ImageCache
                            width: parent.width; height: visible ? 140 : 0
                            imageUrl: tile.photo
                            radius: 10
                        }
                        Text { objectName: "issue-rejected-why"; width: parent.width; visible: text !== ""; text: tile.rejectedWhy; wrapMode: Text.Wrap; color: "#FF6666"; font.pixelSize: 13 }
                    }
                    Row {
                        visible: tile.actionable
                        spacing: 8
                        Button { objectName: "issue-approve"; enabled: !tile.saving; highlighted: true; text: Tr.t("issues.approve"); onClicked: issuesModel.approveFull(tile.issueId) }
                        Button {
                            objectName: "issue-partial"; enabled: !tile.saving; text: Tr.t("issues.partial")
                            onClicked: { view.dialogIssue = tile.issueId; view.dialogHint = tile.partialHint; partialDialog.open() }
                        }
                        Button {
                            objectName: "issue-reject"; enabled: !tile.saving; text: Tr.t("issues.reject")
                            palette.buttonText: "#FF6666"
                            onClicked: { view.dialogIssue = tile.issueId; rejectDialog.open() }
                        }
                        BusyIndicator { visible: tile.saving; running: visible; width: 24; height: 24 }
                    }
                }
            }
        }
    }

    Dialog {
        id: partialDialog
        objectName: "issues-partial-dialog"
        parent: Overlay.overlay
        modal: true
        width: Math.min(520, parent ? parent.width - 32 : 520)
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        title: Tr.t("issues.approvePartial")
        onAboutToShow: amountField.text = ""
        contentItem: Column {
            spacing: 10
            Text { width: partialDialog.availableWidth; wrapMode: Text.Wrap; text: view.dialogHint; color: AppTokens.inkMuted }
            Item {
                objectName: "issues-amount"
                width: partialDialog.availableWidth; height: amountField.implicitHeight
            TextField {
                id: amountField
                objectName: "issues-amount-field"
                width: partialDialog.availableWidth
                placeholderText: Tr.t("issues.amount")
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                focus: true
            }
            }
        }
        footer: DialogButtonBox {
            Button { objectName: "issues-partial-cancel"; text: Tr.t("issues.cancel"); onClicked: partialDialog.close() }
            Button {
                objectName: "issues-partial-approve"
                text: Tr.t("issues.approve")
                onClicked: if (issuesModel.approvePartial(view.dialogIssue, amountField.text)) partialDialog.close()
            }
        }
    }

    Dialog {
        id: rejectDialog
        objectName: "issues-reject-dialog"
        parent: Overlay.overlay
        modal: true
        width: Math.min(520, parent ? parent.width - 32 : 520)
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        title: Tr.t("issues.reject")
        onAboutToShow: reasonField.text = ""
        contentItem: Column {
            spacing: 10
            Text { width: rejectDialog.availableWidth; wrapMode: Text.Wrap; text: Tr.t("issues.rejectHint"); color: AppTokens.inkMuted }
            Item {
                objectName: "issues-reason"
                width: rejectDialog.availableWidth; height: reasonField.height
            TextArea {
                id: reasonField
                objectName: "issues-reason-field"
                width: rejectDialog.availableWidth
                height: Math.min(implicitHeight, 3 * 22 + 16)
                wrapMode: TextEdit.Wrap
                placeholderText: Tr.t("issues.rejectReason")
                focus: true
                onTextChanged: if (length > 500) remove(500, length)
            }
            }
        }
        footer: DialogButtonBox {
            Button { objectName: "issues-reject-cancel"; text: Tr.t("issues.cancel"); onClicked: rejectDialog.close() }
            Button {
                objectName: "issues-reject-send"
                text: Tr.t("issues.reject")
                onClicked: if (issuesModel.reject(view.dialogIssue, reasonField.text)) rejectDialog.close()
            }
        }
    }
}
