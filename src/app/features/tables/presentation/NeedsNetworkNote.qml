import QtQuick
import Velmora

// One muted line under a table screen's server action while the device has
// no network link.
Row {
    id: note
    objectName: "needs-network-note"
    property bool arabic: I18n.isRtl
    readonly property string label: arabic ? "محتاج نت — الخطوة دي بتتم على السيرفر." : "Needs internet — this runs on the server."
    readonly property color tint: { ColorManager.gryColor; return ColorManager.mutedOr("#505050") }
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: label
    KitIcon { width: 14; height: 14; name: "wifi_off"; color: note.tint; anchors.verticalCenter: parent.verticalCenter }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: note.label
        color: note.tint
        font.pixelSize: 12
        font.weight: 600
    }
}
