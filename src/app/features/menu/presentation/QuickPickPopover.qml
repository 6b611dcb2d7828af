import QtQuick
import QtQuick.Controls
import Velmora

// The quick pick: the title, one large button per choice with its price
// line, and the extras button when the product has optional add-ons. A
// choice or the extras closes it with that choice; dismissing adds nothing.
Popup {
    id: popover
    objectName: "quick-pick"
    property MenuPaneModel pane
    property bool chosen: false
    modal: true
    dim: true
    width: Math.min(parent ? parent.width : 600, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 20
    onAboutToShow: chosen = false
    onClosed: if (!chosen && pane) pane.dismissQuickPick()
    function pick(index) { chosen = true; close(); pane.chooseQuickPick(index) }
    background: Rectangle {
        color: ColorManager.surfaceColor
        radius: 20
        Rectangle { width: 40; height: 4; radius: 2; anchors.horizontalCenter: parent.horizontalCenter; y: 8; color: ColorManager.mediumGreyColor }
    }
    contentItem: Column {
        spacing: 16
        // The popup sits on the window's overlay, out of reach of the
        // mirroring the screen under it inherits.
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        Text {
            objectName: "quick-pick-title"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: popover.pane ? popover.pane.quickPickTitle : ""
            font.pixelSize: 18; font.bold: true; color: AppTokens.ink
        }
        Flow {
            width: parent.width
            spacing: 10
            Repeater {
                model: popover.pane ? popover.pane.quickPickChoices : null
                delegate: AbstractButton {
                    required property int index
                    required property string label
                    required property string priceLine
                    objectName: "quick-pick-" + index
                    focusPolicy: Qt.NoFocus
                    width: Math.max(72, choiceColumn.implicitWidth + 24); height: Math.max(60, choiceColumn.implicitHeight + 16)
                    onClicked: popover.pick(index)
                    background: Rectangle { radius: 12; color: AppTokens.brand }
                    contentItem: Item {
                        Column {
                            id: choiceColumn
                            anchors.centerIn: parent
                            Text { anchors.horizontalCenter: parent.horizontalCenter; text: label; color: "white"; font.pixelSize: 16; font.bold: true }
                            Text { anchors.horizontalCenter: parent.horizontalCenter; visible: priceLine.length > 0; text: priceLine; color: Qt.rgba(1, 1, 1, 0.85); font.pixelSize: 12 }
                        }
                    }
                }
            }
            AbstractButton {
                objectName: "quick-pick-extras"
                visible: popover.pane && popover.pane.quickPickExtras
                focusPolicy: Qt.NoFocus
                width: Math.max(72, extrasText.implicitWidth + 24); height: 60
                onClicked: popover.pick(-2)
                background: Rectangle { radius: 12; color: "transparent"; border.width: 2; border.color: AppTokens.accent }
                contentItem: Item { Text { id: extrasText; anchors.centerIn: parent; text: Tr.t("posOrders.addExtras"); color: AppTokens.accent; font.pixelSize: 15; font.bold: true } }
            }
        }
    }
}
