import QtQuick
import QtQuick.Controls
import Velmora

// What the Z report is: a tap shows it for 6 s; screen readers read it as a
// button with the same text.
Item {
    id: info
    objectName: "zreport.info"
    property real iconSize: 20
    readonly property string text: Tr.t("zreport.info")
    width: iconSize + 8; height: iconSize + 8
    Accessible.role: Accessible.Button
    Accessible.name: text
    KitIcon {
        anchors.centerIn: parent
        width: info.iconSize; height: info.iconSize
        name: "info"
        color: VoDialogKit.tone("neutral")
    }
    MouseArea { anchors.fill: parent; onClicked: tip.open() }
    ToolTip {
        id: tip
        objectName: "zreport.info.tip"
        text: info.text
        timeout: 6000
        width: Math.min(implicitWidth, 320)
        contentItem: Text { text: tip.text; wrapMode: Text.WordWrap; color: "white"; font.family: "Cairo"; font.pixelSize: 13 }
    }
}
