import QtQuick
import Velmora

// The full-width main button of the sign-in forms; busy shows a ring and
// takes no presses.
Rectangle {
    id: btn
    property string label
    property bool busy: false
    property bool hasAction: true
    property real buttonHeight: 56
    signal clicked()

    readonly property bool active: hasAction && !busy && enabled
    implicitHeight: buttonHeight
    height: buttonHeight
    radius: 12
    color: active ? ColorManager.buttonColor
                  : Qt.rgba(ColorManager.buttonColor.r, ColorManager.buttonColor.g, ColorManager.buttonColor.b, 0.45)
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (btn.active) btn.clicked()

    Text {
        anchors.centerIn: parent
        width: parent.width - 24
        visible: !btn.busy
        text: btn.label
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: ColorManager.onButtonColor
        font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.ExtraBold
    }
    SigninSpinner {
        objectName: btn.objectName + ".busy"
        anchors.centerIn: parent
        visible: btn.busy
        width: 22; height: 22
        color: "white"
    }
    MouseArea { anchors.fill: parent; enabled: btn.active; onClicked: btn.clicked() }
}
