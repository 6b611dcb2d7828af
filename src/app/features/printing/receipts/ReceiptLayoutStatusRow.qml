import QtQuick
import Velmora

// One item the receipt prints or not: a check in ink when shown, a grey
// dash when hidden, and a lock at the end when it is locked.
Item {
    id: row
    required property string rowKey
    required property string label
    required property bool shown
    required property bool locked
    required property string accessibleName
    objectName: "receipt-layout-row." + rowKey
    implicitHeight: 34
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName

    KitIcon {
        id: mark
        visible: row.shown
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 20; height: 20
        name: "check"
        color: AppTokens.ink
    }
    KitIcon {
        visible: !row.shown
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 20; height: 20
        name: "remove"
        color: AppTokens.muted
    }
    Text {
        anchors.left: parent.left; anchors.leftMargin: 30
        anchors.right: lock.left; anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: row.label
        color: row.shown ? AppTokens.ink : AppTokens.inkMuted
        font.family: "Cairo"; font.pixelSize: 14
    }
    KitIcon {
        id: lock
        objectName: "receipt-layout-row-lock." + row.rowKey
        visible: row.locked
        width: visible ? 18 : 0
        height: 18
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: "lock"
        color: AppTokens.inkMuted
    }
}
