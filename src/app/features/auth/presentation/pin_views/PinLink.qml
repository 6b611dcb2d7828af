import QtQuick
import Velmora

// A text link of the sign-in views: brand-coloured, underlined on hover,
// greyed and inert when disabled.
Item {
    id: link
    property string label
    property bool linkEnabled: true
    property color tint: AppTokens.brand
    signal clicked()
    implicitWidth: text.implicitWidth + 16
    implicitHeight: Math.max(40, text.implicitHeight + 12)
    Accessible.role: Accessible.Link
    Accessible.name: label
    Text {
        id: text
        anchors.centerIn: parent
        text: link.label
        color: link.linkEnabled ? link.tint : AppTokens.muted
        font.family: Typography.bodyMd.font.family
        font.pixelSize: 15
        font.weight: Font.DemiBold
        font.underline: area.containsMouse && link.linkEnabled
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: link.linkEnabled
        cursorShape: Qt.PointingHandCursor
        onClicked: link.clicked()
    }
}
