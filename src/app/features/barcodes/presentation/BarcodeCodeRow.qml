import QtQuick
import QtQuick.Controls
import Velmora

// One code of the barcode sheet: the code, a tag, and a remove button when
// it can be removed (a space as wide otherwise, so the tags line up).
Row {
    id: row
    property string code
    property string tag
    property bool removable: false
    property bool removing: false
    property bool removeEnabled: false
    property string removeTooltip
    signal remove()
    spacing: 10
    height: 40
    Text {
        width: row.width - tagBox.width - 40 - 2 * row.spacing
        anchors.verticalCenter: parent.verticalCenter
        text: row.code
        elide: Text.ElideRight
        color: AppTokens.ink
        font.family: "monospace"; font.pixelSize: 16
    }
    Rectangle {
        id: tagBox
        anchors.verticalCenter: parent.verticalCenter
        width: tagText.implicitWidth + 14
        height: 24
        radius: 6
        color: "transparent"
        border.width: 1
        border.color: AppTokens.border
        Text { id: tagText; anchors.centerIn: parent; text: row.tag; color: AppTokens.inkMuted; font.family: "Cairo"; font.pixelSize: 12 }
    }
    Item {
        width: 40; height: 40
        BusyIndicator { visible: row.removable && row.removing; running: visible; anchors.centerIn: parent; width: 20; height: 20 }
        KitIcon {
            objectName: row.objectName + ".remove"
            visible: row.removable && !row.removing
            anchors.centerIn: parent
            width: 20; height: 20
            name: "close"
            color: AppTokens.inkMuted
            opacity: row.removeEnabled ? 1 : 0.4
            ToolTip.text: row.removeTooltip
            MouseArea { anchors.fill: parent; enabled: row.removeEnabled; onClicked: row.remove() }
        }
    }
}
