import QtQuick
import Velmora

// The folding card of the cart's money figures under the lines.
Item {
    id: card
    property CartPanelModel panel
    readonly property bool expanded: panel && panel.totalsExpanded
    readonly property color green: "#359742"
    implicitHeight: expanded ? box.implicitHeight : folded.implicitHeight

    Rectangle {
        id: folded
        objectName: "cart-totals-folded"
        visible: !card.expanded
        width: card.width
        implicitHeight: 44
        radius: 12
        color: Qt.rgba(PosNavColors.text.r, PosNavColors.text.g, PosNavColors.text.b, 0.05)
        Row {
            anchors.left: parent.left; anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text { text: Tr.t("cartPanel.taxDetails"); color: PosNavColors.text; font.pixelSize: 14; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
            CartGlyph { width: 18; height: 18; name: "expand_more"; color: PosNavColors.text; anchors.verticalCenter: parent.verticalCenter }
        }
        Text {
            objectName: "cart-totals-discount"
            visible: card.panel && card.panel.discountText.length > 0
            anchors.right: parent.right; anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t("cartPanel.discount") + " - \u202A" + (card.panel ? card.panel.discountText : "") + "\u202C"
            color: card.green
            font.pixelSize: 13; font.weight: Font.DemiBold
        }
        MouseArea { anchors.fill: parent; onClicked: card.panel.toggleTotals() }
    }

    Rectangle {
        id: box
        objectName: "cart-totals-card"
        visible: card.expanded
        width: card.width
        implicitHeight: rows.implicitHeight + 12
        radius: 12
        color: "transparent"
        border.color: AppTokens.border
        Column {
            id: rows
            x: 12; y: 4
            width: parent.width - 24
            Item {
                width: parent.width
                height: 40
                Item {
                    objectName: "cart-totals-toggle"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: toggleRow.implicitWidth
                    height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: Tr.t("cartPanel.hide")
                    Row {
                        id: toggleRow
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text { text: Tr.t("cartPanel.hide"); color: PosNavColors.text; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                        CartGlyph { width: 18; height: 18; name: "expand_less"; color: PosNavColors.text; anchors.verticalCenter: parent.verticalCenter }
                    }
                    MouseArea { anchors.fill: parent; onClicked: card.panel.toggleTotals() }
                }
            }
            Repeater {
                model: card.panel ? card.panel.summaryRows : null
                delegate: CartSummaryRow {
                    required property string rowKey
                    required property bool green
                    required label
                    required value
                    objectName: "cart-totals-row-" + rowKey
                    width: rows.width
                    valueColor: green ? card.green : AppTokens.ink
                }
            }
        }
    }
}
