import QtQuick
import Velmora

// The one-line outcome of a test or an action: a check in the success
// colour when it worked, an error in the danger colour otherwise.
Item {
    id: line
    property bool ok: false
    property string text
    readonly property color tint: ok ? ColorManager.successOr("#0E7A4F") : ColorManager.dangerOr("#B42318")
    implicitHeight: box.implicitHeight + 10
    Rectangle {
        id: box
        y: 10
        width: parent.width
        implicitHeight: Math.max(20, label.implicitHeight) + 20
        radius: 12
        color: Qt.rgba(line.tint.r, line.tint.g, line.tint.b, 0.08)
        KitIcon {
            id: mark
            objectName: line.ok ? "dev-result-ok" : "dev-result-bad"
            anchors.left: parent.left; anchors.leftMargin: 12
            y: 10; width: 20; height: 20
            name: line.ok ? "check_circle" : "error"
            color: line.tint
        }
        Text {
            id: label
            anchors.left: mark.right; anchors.leftMargin: 8
            anchors.right: parent.right; anchors.rightMargin: 12
            y: 10
            text: line.text
            wrapMode: Text.WordWrap
            color: ColorManager.inkOr("#FF0F1B3D")
            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
        }
    }
}
