import QtQuick
import Velmora

// One entry of the rail: a 76 by 54 cell, the selection bar on the start
// edge, the icon over the title.
Item {
    id: tile
    property string navId
    property string titleKey
    property bool selected: false
    signal tapped()
    objectName: "pos-nav-" + navId
    width: 76
    height: 58

    readonly property color tint: selected ? PosNavColors.text : (ScreenTheme.dark ? Qt.rgba(1, 1, 1, 0.7) : "#475569")

    Accessible.role: Accessible.Button
    Accessible.name: Tr.t(titleKey)
    Accessible.checkable: true
    Accessible.checked: selected

    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 15
        anchors.bottomMargin: 15
        width: tile.selected ? 3 : 0
        radius: 3
        color: ColorManager.verticalColor
        Behavior on width { NumberAnimation { duration: (AppRoot && AppRoot.animationsDisabled) ? 0 : 150 } }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 60
        height: 54
        radius: 12
        color: tile.selected ? PosNavColors.selectedTint : "transparent"
        Behavior on color { ColorAnimation { duration: (AppRoot && AppRoot.animationsDisabled) ? 0 : 200 } }
        Column {
            anchors.centerIn: parent
            spacing: 3
            PosNavItemIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                navId: tile.navId
                selected: tile.selected
                color: tile.tint
            }
            // A long title ("Performance", a German word) takes the tile's
            // whole width, then a smaller size, before an ellipsis.
            Text {
                width: tile.width - 4
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: Tr.t(tile.titleKey)
                color: tile.tint
                font.family: "Cairo"
                font.pixelSize: 11
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                font.weight: tile.selected ? Font.ExtraBold : Font.DemiBold
                lineHeight: 1.2
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: tile.tapped()
    }
}
