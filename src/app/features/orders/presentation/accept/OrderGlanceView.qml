import QtQuick
import Velmora

// The order's summary in the accept sheet: type and total, the customer's
// arrival, the delivery address and instructions, each line with its
// options and note, and the order's note.
Rectangle {
    id: glance
    property var sheet
    readonly property var c: VoDialogKit.colors
    implicitHeight: col.implicitHeight + 16
    radius: 10
    color: "transparent"
    border.color: c.border
    Column {
        id: col
        x: 8; y: 8
        width: parent.width - 16
        spacing: 6
        Row {
            width: parent.width
            spacing: 8
            KitIcon { width: 20; height: 20; name: glance.sheet ? glance.sheet.typeIcon : "bag"; color: glance.c.title }
            Text {
                width: parent.width - 36 - totalText.width
                text: glance.sheet ? glance.sheet.typeLabel : ""
                color: glance.c.title; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
            }
            Text {
                id: totalText
                objectName: "accept.total"
                text: glance.sheet ? glance.sheet.total : ""
                color: ColorManager.blueMainColor; font.family: "Inter"; font.pixelSize: 16; font.weight: Font.Bold
            }
        }
        Text {
            visible: text.length > 0
            width: parent.width; wrapMode: Text.Wrap
            text: glance.sheet ? glance.sheet.arrived : ""
            color: "#16A34A"; font.family: "Cairo"; font.pixelSize: 14
        }
        Text {
            visible: text.length > 0
            width: parent.width; wrapMode: Text.Wrap
            text: glance.sheet ? glance.sheet.address : ""
            color: glance.c.body; font.family: "Cairo"; font.pixelSize: 14
        }
        Text {
            visible: text.length > 0
            width: parent.width; wrapMode: Text.Wrap
            text: glance.sheet ? glance.sheet.instructions : ""
            color: glance.c.body; font.family: "Cairo"; font.pixelSize: 14
        }
        Rectangle { width: parent.width; height: 1; color: glance.c.border }
        Repeater {
            model: glance.sheet ? glance.sheet.lines : null
            delegate: Row {
                required property string quantity
                required property string name
                required property string options
                required property string note
                width: col.width
                spacing: 8
                Text { text: quantity; color: glance.c.title; font.family: "Inter"; font.pixelSize: 14; font.weight: Font.Bold }
                Column {
                    width: parent.width - 40
                    Text { width: parent.width; wrapMode: Text.Wrap; text: name; color: glance.c.title; font.family: "Cairo"; font.pixelSize: 14 }
                    Text { visible: options.length > 0; width: parent.width; wrapMode: Text.Wrap; text: options; color: glance.c.body; font.family: "Cairo"; font.pixelSize: 13 }
                    Text { visible: note.length > 0; width: parent.width; wrapMode: Text.Wrap; text: note; color: ColorManager.blueMainColor; font.family: "Cairo"; font.pixelSize: 13 }
                }
            }
        }
        Rectangle { visible: orderNoteText.text.length > 0; width: parent.width; height: 1; color: glance.c.border }
        Text {
            id: orderNoteText
            visible: text.length > 0
            width: parent.width; wrapMode: Text.Wrap
            text: glance.sheet ? glance.sheet.orderNote : ""
            color: ColorManager.blueMainColor; font.family: "Cairo"; font.pixelSize: 14
        }
    }
}
