import QtQuick
import QtQuick.Controls
import Velmora

// The status chips with their counts, the approval chip when there is
// something to approve, the date scope tag, the history scope line and the
// link to open orders of earlier days. Every tap only changes the list's
// filters.
Column {
    id: bar
    property var screen: null
    Item {
        width: bar.width
        height: 44
        ListView {
            id: chipsRow
            objectName: "orders-chips"
            anchors.left: parent.left; anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24 - (scopeTag.visible ? scopeTag.width + 8 : 0)
            height: 40
            orientation: ListView.Horizontal
            spacing: 6
            clip: true
            model: bar.screen ? bar.screen.chips : null
            delegate: Rectangle {
                id: chip
                required property string key
                required property string label
                required property string count
                required property bool selected
                required property bool attention
                objectName: "orders-chip-" + key
                height: 40; radius: 20
                width: chipLabel.implicitWidth + 32 + (count !== "" ? badge.width + 6 : 6)
                color: selected ? ColorManager.buttonColor : "transparent"
                border.width: 1
                border.color: selected ? ColorManager.buttonColor
                              : attention ? Qt.rgba(0.76, 0.25, 0.05, 0.5) : AppTokens.border
                Behavior on color { ColorAnimation { duration: 150 } }
                Text {
                    id: chipLabel
                    // Anchored, not placed, so a right-to-left bar mirrors it with its badge.
                    anchors.left: parent.left; anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.label
                    color: chip.selected ? "white" : chip.attention ? "#C2410C" : AppTokens.ink
                    font.pixelSize: 14; font.weight: chip.selected ? Font.Black : Font.Normal
                }
                Rectangle {
                    id: badge
                    objectName: "orders-chip-count-" + chip.key
                    visible: chip.count !== ""
                    anchors.left: chipLabel.right; anchors.leftMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(24, countText.implicitWidth + 10); height: 22; radius: 11
                    color: chip.selected ? Qt.rgba(1, 1, 1, 0.2) : chip.attention ? ColorManager.accentColor : AppTokens.border
                    Text {
                        id: countText
                        anchors.centerIn: parent
                        text: chip.count
                        color: chip.selected || chip.attention ? "white" : AppTokens.ink
                        font.pixelSize: 12; font.weight: Font.Bold
                    }
                }
                MouseArea { anchors.fill: parent; onClicked: bar.screen.chipTapped(chip.key) }
            }
        }
        Rectangle {
            id: scopeTag
            objectName: "orders-scope-tag"
            visible: bar.screen && bar.screen.scopeLabel !== ""
            anchors.right: parent.right; anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            height: 36; radius: 18
            width: scopeText.implicitWidth + 64
            color: AppTokens.border
            Text { id: scopeText; x: 12; anchors.verticalCenter: parent.verticalCenter; text: (bar.screen ? bar.screen.scopeLabel : ""); color: AppTokens.ink; font.pixelSize: 13 }
            ToolButton {
                objectName: "orders-scope-reset"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                ToolTip.text: Tr.t("ordersScreen.backToToday")
                onClicked: bar.screen.resetDate()
            }
        }
    }
    Text {
        objectName: "orders-history-line"
        visible: bar.screen ? bar.screen.historyLine : false
        x: 12; width: bar.width - 24; height: visible ? 26 : 0
        verticalAlignment: Text.AlignVCenter
        text: Tr.t("ordersScreen.history")
        elide: Text.ElideRight
        color: AppTokens.inkMuted
        font.pixelSize: 12
    }
    Item {
        id: staleLine
        objectName: "orders-stale-line"
        readonly property bool shown: bar.screen ? bar.screen.staleText !== "" : false
        x: 12; width: bar.width - 24
        height: shown ? 30 : 0
        clip: true
        Behavior on height { NumberAnimation { duration: 180 } }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            Text { text: (bar.screen ? bar.screen.staleText : ""); color: AppTokens.inkMuted; font.pixelSize: 13 }
            Text { text: Tr.t("ordersScreen.showThem"); color: PosNavColors.text; font.underline: true; font.pixelSize: 13 }
        }
        MouseArea { anchors.fill: parent; enabled: staleLine.shown; onClicked: bar.screen.showOlder() }
    }
}
