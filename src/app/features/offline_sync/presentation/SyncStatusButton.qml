import QtQuick
import QtQuick.Controls
import Velmora

// The sync status button: the queue's sales waiting (a count badge), an
// upload running (a spinner, disabled), refused ones (red); beside it the
// review banner of store-less sales, then the pill of sales queued under
// another store. Shows nothing when none of them applies.
Row {
    id: root
    property var model: UnsyncedQueue
    property bool compact: false
    property bool showButton: true
    readonly property bool buttonShown: showButton && !!model && model.buttonWanted
    readonly property bool reviewShown: !!model && model.quarantinedCount > 0
    readonly property bool pillShown: !!model && model.otherStoreCount > 0

    objectName: "sync-status"
    spacing: 8
    visible: buttonShown || reviewShown || pillShown

    Item {
        visible: root.buttonShown
        width: button.width + 6
        height: button.height + 6
        Rectangle {
            id: button
            objectName: "sync-status-button"
            y: 6
            height: 40
            width: content.implicitWidth + (root.compact ? 20 : 28)
            radius: 20
            color: root.model && root.model.buttonTone === "failed" ? "#FF6666"
                 : root.model && root.model.buttonTone === "offline" ? AppTokens.accent : AppTokens.brand
            opacity: enabled ? 1 : 0.85
            enabled: !!root.model && !root.model.syncing
            Accessible.role: Accessible.Button
            Accessible.name: root.model ? root.model.buttonAccessibleName : ""
            Row {
                id: content
                anchors.centerIn: parent
                spacing: 6
                BusyIndicator {
                    visible: !!root.model && root.model.syncing
                    running: visible
                    width: 16; height: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                KitIcon {
                    visible: !root.model || !root.model.syncing
                    name: "cloud_upload"
                    color: "white"
                    width: 18; height: 18
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    visible: !root.compact
                    text: root.model ? root.model.buttonLabel : ""
                    color: "white"
                    font.pointSize: 13
                    font.weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: button.enabled
                onClicked: root.model.tapStatusButton(root)
            }
        }
        Rectangle {
            objectName: "sync-status-badge"
            visible: !!root.model && root.model.badgeText.length > 0
            height: 18
            width: Math.max(18, badge.implicitWidth + 8)
            radius: 9
            color: "#FF6666"
            border.color: "white"
            border.width: 1.5
            x: button.width - width / 2
            y: 0
            Text {
                id: badge
                anchors.centerIn: parent
                text: root.model ? root.model.badgeText : ""
                color: "white"
                font.pixelSize: 11
                font.bold: true
            }
        }
    }

    Rectangle {
        id: review
        objectName: "sync-review-banner"
        visible: root.reviewShown
        anchors.verticalCenter: parent.verticalCenter
        height: 40
        radius: 20
        width: reviewRow.implicitWidth + 24
        color: AppTokens.accent
        Accessible.role: Accessible.Button
        Accessible.name: root.model ? root.model.reviewText : ""
        Row {
            id: reviewRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon { name: "warning"; color: "white"; width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: !root.model ? "" : root.compact ? String(root.model.quarantinedCount) : root.model.reviewText
                color: "white"
                font.pointSize: root.compact ? 12 : 13
                font.weight: root.compact ? Font.Bold : Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        MouseArea { anchors.fill: parent; onClicked: root.model.tapReview(review) }
    }

    Rectangle {
        objectName: "sync-other-store-pill"
        visible: root.pillShown
        anchors.verticalCenter: parent.verticalCenter
        height: 36
        radius: 18
        width: pillRow.implicitWidth + 24
        color: Qt.rgba(AppTokens.accent.r, AppTokens.accent.g, AppTokens.accent.b, 0.14)
        border.color: AppTokens.accent
        Accessible.name: root.model ? root.model.otherStoreTooltip : ""
        ToolTip.visible: pillHover.containsMouse
        ToolTip.text: root.model ? root.model.otherStoreTooltip : ""
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon { name: "warning"; color: AppTokens.accent; width: 16; height: 16; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: !root.model ? "" : root.compact ? String(root.model.otherStoreCount) : root.model.otherStoreText
                color: AppTokens.accent
                font.pointSize: 13
                font.bold: true
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        MouseArea { id: pillHover; anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.NoButton }
    }
}
