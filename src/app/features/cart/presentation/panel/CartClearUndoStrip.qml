import QtQuick
import QtQuick.Controls
import Velmora

// "Cart cleared" with its undo, while a quick clear can be taken back and the
// cart is still empty.
Item {
    id: strip
    property bool shown: false
    signal undo()
    clip: true
    implicitHeight: shown ? band.implicitHeight + 8 : 0
    Behavior on implicitHeight {
        enabled: !(NavFeedback ? NavFeedback.reduceMotion() : false)
        NumberAnimation { duration: 160; easing.type: Easing.OutCubic }
    }
    Rectangle {
        id: band
        objectName: "cart-clear-undo"
        visible: strip.shown
        width: strip.width
        implicitHeight: Math.max(48, content.implicitHeight + 8)
        radius: 12
        color: Qt.rgba(AppTokens.warning.r, AppTokens.warning.g, AppTokens.warning.b, 0.18)
        border.color: AppTokens.warning
        Row {
            id: content
            anchors.left: parent.left; anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            CartGlyph { width: 20; height: 20; name: "delete"; color: AppTokens.warningInk; anchors.verticalCenter: parent.verticalCenter }
            Text {
                width: band.width - 36 - undoBtn.width - 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("cartPanel.cleared")
                color: AppTokens.warningInk
                font.pixelSize: 14; font.weight: Font.DemiBold
            }
            Button {
                id: undoBtn
                objectName: "cart-clear-undo-btn"
                flat: true
                implicitWidth: Math.max(48, undoText.implicitWidth + 20)
                implicitHeight: 44
                anchors.verticalCenter: parent.verticalCenter
                contentItem: Text { id: undoText; text: Tr.t("cartPanel.undoClear"); color: AppTokens.warningInk; font.pixelSize: 14; font.weight: Font.Bold; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: strip.undo()
            }
        }
    }
}
