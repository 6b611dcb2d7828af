import QtQuick
import Velmora

// One muted line under a table screen's server action while the device has
// no network link.
Row {
    id: note
    objectName: "needs-network-note"
    readonly property string label: Tr.t("tables.needsNetwork")
    readonly property color tint: { ColorManager.gryColor; return ColorManager.mutedOr("#505050") }
    spacing: 4
    LayoutMirroring.enabled: I18n.isRtl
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
