import QtQuick
import Velmora

// One choice pill of the filters sheet.
Rectangle {
    id: choice
    property string key
    property string label
    property bool chosen: false
    signal tapped()
    objectName: "filters-choice-" + key
    height: 44; radius: 22
    width: text.implicitWidth + 32
    color: chosen ? ColorManager.buttonColor : AppTokens.canvas
    border.color: chosen ? ColorManager.buttonColor : AppTokens.border
    Behavior on color { ColorAnimation { duration: 200 } }
    Text {
        id: text
        anchors.centerIn: parent
        text: choice.label
        color: choice.chosen ? "white" : AppTokens.ink
        font.pixelSize: 14; font.weight: choice.chosen ? Font.Bold : Font.Normal
    }
    MouseArea { anchors.fill: parent; onClicked: choice.tapped() }
}
