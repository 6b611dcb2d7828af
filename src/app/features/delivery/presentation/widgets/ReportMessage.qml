import QtQuick
import Velmora

// A centred message for an error or an empty list; with `retryable`, an
// outlined "Retry" button below it that asks for `retry`.
Item {
    id: box
    property string message
    property bool retryable: false
    signal retry()
    readonly property color muted: ColorManager.mutedOr("#475569")
    implicitWidth: Math.max(messageText.implicitWidth, retryButton.implicitWidth) + 48
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        Text {
            id: messageText
            objectName: box.objectName.length ? box.objectName + ".text" : ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: box.message
            color: box.muted
            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
        }
        PosSecondaryButton {
            id: retryButton
            objectName: box.objectName.length ? box.objectName + ".retry" : ""
            visible: box.retryable
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "refresh"
            label: Tr.t("delivery.retry")
            onClicked: box.retry()
        }
    }
}
