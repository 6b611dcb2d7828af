import QtQuick
import Velmora

// A message box in one of the notice tones ("info", "success", "error"),
// with a close button when `closable`.
Rectangle {
    id: notice
    property string message
    property string tone: "info"
    property bool closable: false
    signal closeClicked()
    readonly property color toneColor: tone === "success" ? "#047857" : tone === "error" ? "#B91C1C" : AppTokens.ink
    implicitHeight: Math.max(44, row.implicitHeight + 20)
    radius: 12
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.07)
    border.width: 1
    border.color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.35)
    Accessible.role: Accessible.StaticText
    Accessible.name: message

    Row {
        id: row
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 8 }
        spacing: 8
        KitIcon {
            width: 20; height: 20
            anchors.verticalCenter: parent.verticalCenter
            name: notice.tone === "success" ? "check_circle" : "info"
            color: notice.toneColor
        }
        Text {
            objectName: notice.objectName.length ? notice.objectName + ".text" : ""
            width: row.width - 28 - (closeBox.visible ? closeBox.width + 8 : 0)
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            text: notice.message
            color: notice.toneColor
            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
        }
        Item {
            id: closeBox
            objectName: notice.objectName.length ? notice.objectName + ".close" : ""
            visible: notice.closable
            width: 32; height: 32
            anchors.verticalCenter: parent.verticalCenter
            KitIcon { anchors.centerIn: parent; width: 18; height: 18; name: "close"; color: notice.toneColor }
            MouseArea { anchors.fill: parent; onClicked: notice.closeClicked() }
        }
    }
}
