import QtQuick
import QtQuick.Controls
import Velmora

// The orders screen's top strip: the tab switcher (icons only below 860
// wide) and, on the first tab, the search field, the filters button with
// the number of active filters and the refresh button.
Rectangle {
    id: bar
    property var screen: null
    property int tab: 0
    property bool deliveryTab: false
    signal tabChosen(int index)
    signal filtersTapped()
    readonly property bool compact: width < 860
    readonly property var tabs: deliveryTab
        ? [Tr.t("ordersScreen.tab.inStore"), Tr.t("ordersScreen.tab.delivery"), Tr.t("issues.tab")]
        : [Tr.t("ordersScreen.tab.inStore"), Tr.t("issues.tab")]
    height: 60
    color: ColorManager.surfaceColor

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12; anchors.rightMargin: 12
        spacing: 8
        Rectangle {
            id: track
            anchors.verticalCenter: parent.verticalCenter
            height: 48; radius: 12
            width: segments.implicitWidth + 8
            color: AppTokens.border
            Row {
                id: segments
                x: 4; anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Repeater {
                    model: bar.tabs.length
                    delegate: Rectangle {
                        id: seg
                        required property int index
                        readonly property bool chosen: bar.tab === index
                        objectName: "orders-tab-" + index
                        height: 40; radius: 10
                        width: segLabel.implicitWidth + 24
                        color: chosen ? ColorManager.surfaceColor : "transparent"
                        Behavior on color { ColorAnimation { duration: 160 } }
                        Accessible.role: Accessible.PageTab
                        Accessible.name: bar.tabs[index]
                        Text {
                            id: segLabel
                            anchors.centerIn: parent
                            text: bar.compact ? bar.tabs[seg.index].charAt(0) : bar.tabs[seg.index]
                            color: seg.chosen ? PosNavColors.text : AppTokens.inkMuted
                            font.pixelSize: 14; font.weight: seg.chosen ? Font.Bold : Font.Normal
                        }
                        MouseArea { anchors.fill: parent; onClicked: bar.tabChosen(seg.index) }
                    }
                }
            }
        }
        // The search, filters and refresh of the first tab.
        Rectangle {
            id: searchBox
            objectName: "orders-search"
            visible: bar.tab === 0
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(120, row.width - track.width - filtersButton.width - refreshButton.width - 3 * row.spacing)
            height: 48; radius: 12
            color: AppTokens.canvas
            border.color: AppTokens.border
            // Anchored, not placed, so that a right-to-left bar mirrors the
            // field's edges with it: placed, the field ran from the right
            // edge to this spacer's left and had no width in Arabic.
            Item { id: lens; anchors.left: parent.left; anchors.leftMargin: 6; width: 6; height: 1 }
            TextField {
                id: field
                objectName: "orders-search-field"
                anchors.left: lens.right; anchors.leftMargin: 6
                anchors.right: clearButton.visible ? clearButton.left : parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: Tr.t("ordersScreen.search")
                text: bar.screen ? bar.screen.searchText : ""
                background: null
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextEdited: if (bar.screen) bar.screen.typed(text)
                onAccepted: if (bar.screen) bar.screen.submitSearch()
            }
            ToolButton {
                id: clearButton
                objectName: "orders-search-clear"
                visible: field.text.length > 0
                anchors.right: parent.right; anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                ToolTip.text: Tr.t("ordersScreen.clear")
                onClicked: if (bar.screen) bar.screen.clearSearch()
            }
        }
        Button {
            id: filtersButton
            objectName: "orders-filters"
            visible: bar.tab === 0
            anchors.verticalCenter: parent.verticalCenter
            height: 48
            text: bar.screen ? bar.screen.filtersLabel : ""
            onClicked: bar.filtersTapped()
            background: Rectangle {
                radius: 12; color: "transparent"
                border.width: bar.screen && bar.screen.filtersActive ? 1.5 : 1
                border.color: bar.screen && bar.screen.filtersActive ? PosNavColors.text : AppTokens.border
            }
        }
        Button {
            id: refreshButton
            objectName: "orders-refresh"
            visible: bar.tab === 0
            anchors.verticalCenter: parent.verticalCenter
            width: 48; height: 48
            enabled: bar.screen ? !bar.screen.loading : false
            text: enabled ? "⟳" : ""
            ToolTip.text: Tr.t("ordersScreen.refresh")
            onClicked: bar.screen.refresh()
            BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: !refreshButton.enabled; running: visible }
        }
    }
}
