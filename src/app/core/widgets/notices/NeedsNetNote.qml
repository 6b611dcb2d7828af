import QtQuick
import Velmora.Core

// The small note beside a control that works only online: a Wi-Fi-off icon
// two sizes larger than the text, 4 apart, in the muted text colour.
Row {
    id: note
    property real fontSize: 12
    readonly property string label: Tr.t("net.needsNet")
    // Reading gryColor makes the binding follow theme changes.
    readonly property color tint: { ColorManager.gryColor; return ColorManager.mutedOr("#505050") }

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: note.label

    KitIcon {
        objectName: "needsNetNote.icon"
        anchors.verticalCenter: parent.verticalCenter
        width: note.fontSize + 2
        height: width
        name: "wifi_off"
        color: note.tint
    }
    Text {
        objectName: "needsNetNote.text"
        anchors.verticalCenter: parent.verticalCenter
        text: note.label
        color: note.tint
        font.pixelSize: note.fontSize
        font.weight: 600
    }
}
