import QtQuick
import QtQuick.Controls
import Velmora

// Stands where a removed line stood while its undo is open.
Rectangle {
    id: undoRow
    property string name
    signal undo()
    objectName: "cart-undo-row"
    implicitHeight: Math.max(48, content.implicitHeight + 12)
    radius: 12
    color: "transparent"
    border.color: AppTokens.border
    Accessible.role: Accessible.AlertMessage
    Accessible.name: removedText.text
    Row {
        id: content
        anchors.left: parent.left; anchors.leftMargin: 12
        anchors.right: parent.right; anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        CartGlyph { width: 20; height: 20; name: "delete"; color: AppTokens.muted; anchors.verticalCenter: parent.verticalCenter }
        Text {
            id: removedText
            width: content.width - 28 - undoButton.width - 8
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("posOrders.removed", { "name": undoRow.name })
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppTokens.ink
            font.pixelSize: 14
        }
        Button {
            id: undoButton
            objectName: "cart-undo-btn"
            flat: true
            anchors.verticalCenter: parent.verticalCenter
            contentItem: Row {
                spacing: 4
                CartGlyph { width: 18; height: 18; name: "undo"; color: ColorManager.accentColor; anchors.verticalCenter: parent.verticalCenter }
                Text { text: Tr.t("posOrders.undo"); color: ColorManager.accentColor; font.pixelSize: 14; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
            }
            onClicked: undoRow.undo()
        }
    }
}
