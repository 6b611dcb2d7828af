import QtQuick
import Velmora

// A section heading, with an optional text button at its end.
Item {
    id: title
    property string text
    property string buttonText
    property string buttonIcon
    property string buttonKey
    signal buttonClicked()
    implicitHeight: 14 + Math.max(label.implicitHeight, button.visible ? 36 : 0) + 8

    Text {
        id: label
        anchors { left: parent.left; right: button.visible ? button.left : parent.right; bottom: parent.bottom; bottomMargin: 8 }
        text: title.text
        color: AppTokens.ink
        elide: Text.ElideRight
        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
    }
    Rectangle {
        id: button
        objectName: title.buttonKey
        visible: title.buttonText !== ""
        anchors { right: parent.right; bottom: parent.bottom; bottomMargin: 4 }
        height: 36; radius: 10
        width: buttonRow.implicitWidth + 20
        color: buttonArea.pressed ? AppTokens.border : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: title.buttonText
        Row {
            id: buttonRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon { visible: title.buttonIcon !== ""; width: 18; height: 18; name: title.buttonIcon; color: AppTokens.brand; anchors.verticalCenter: parent.verticalCenter }
            Text { text: title.buttonText; color: AppTokens.brand; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
        }
        MouseArea { id: buttonArea; anchors.fill: parent; onClicked: title.buttonClicked() }
    }
}
