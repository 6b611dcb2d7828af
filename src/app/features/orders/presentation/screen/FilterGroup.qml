import QtQuick
import Velmora

// A titled group of the filters sheet; its choices wrap 8 apart.
Column {
    id: group
    property string title
    default property alias choices: flow.data
    spacing: 8
    Text { text: group.title; color: AppTokens.inkMuted; font.pixelSize: 13; font.weight: Font.Bold }
    Flow { id: flow; width: group.width; spacing: 8 }
}
