import QtQuick
import QtQuick.Controls
import Velmora.Core

// The large filled action button; a busy one shows a spinner and ignores taps.
Rectangle {
    id: btn
    property string label
    property string icon
    property bool busy: false
    property bool danger: false
    property bool hasAction: true
    signal clicked()
    readonly property var c: VoDialogKit.colors
    readonly property bool active: hasAction && !busy
    readonly property color bg: danger ? (c.dark ? "#FCA5A5" : "#B91C1C") : c.button
    readonly property color fg: danger ? (c.dark ? "#13224A" : "white") : c.onButton

    implicitHeight: 56
    implicitWidth: row.implicitWidth + 40
    radius: 14
    color: active ? bg : Qt.rgba(bg.r, bg.g, bg.b, 0.5)
    Accessible.role: Accessible.Button
    Accessible.name: label
    Row {
        id: row
        anchors.centerIn: parent
        visible: !btn.busy
        spacing: 8
        KitIcon { visible: btn.icon.length > 0; width: 22; height: 22; name: btn.icon; color: btn.fg; anchors.verticalCenter: parent.verticalCenter }
        Text { text: btn.label; elide: Text.ElideRight; color: btn.fg; font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.ExtraBold; anchors.verticalCenter: parent.verticalCenter }
    }
    BusyIndicator { anchors.centerIn: parent; visible: btn.busy; running: btn.busy; width: 22; height: 22 }
    MouseArea { anchors.fill: parent; enabled: btn.active; onClicked: btn.clicked() }
}
