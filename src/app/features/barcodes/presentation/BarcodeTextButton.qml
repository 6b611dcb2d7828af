import QtQuick
import Velmora

// A flat text button of the barcode sheet's sections.
Item {
    id: btn
    property string label
    property bool hasAction: true
    property color color: AppTokens.brand
    signal clicked()
    implicitWidth: caption.implicitWidth + 16
    implicitHeight: 40
    opacity: hasAction ? 1 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: label
    Text {
        id: caption
        anchors.centerIn: parent
        text: btn.label
        color: btn.color
        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
    }
    MouseArea { anchors.fill: parent; enabled: btn.hasAction; onClicked: btn.clicked() }
}
