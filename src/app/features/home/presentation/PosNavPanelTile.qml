import QtQuick
import Velmora

// One entry of the panel: a 46 high row with the bar, the icon and the title.
Item {
    id: tile
    property string navId
    property string titleKey
    property bool selected: false
    signal tapped()
    objectName: "pos-panel-" + navId
    height: 48
    readonly property color tint: selected ? PosNavColors.text : (ScreenTheme.dark ? Qt.rgba(1, 1, 1, 0.7) : "#475569")

    Accessible.role: Accessible.Button
    Accessible.name: Tr.t(titleKey)
    Accessible.checkable: true
    Accessible.checked: selected

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 1
        anchors.bottomMargin: 1
        radius: 10
        color: tile.selected ? PosNavColors.selectedTint : "transparent"
        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            spacing: 0
            Rectangle {
                width: 3
                height: 24
                radius: 2
                anchors.verticalCenter: parent.verticalCenter
                color: tile.selected ? ColorManager.verticalColor : "transparent"
            }
            Item { width: 11; height: 1 }
            PosNavItemIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 22
                navId: tile.navId
                selected: tile.selected
                color: tile.tint
            }
            Item { width: 12; height: 1 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: tile.width - 16 - 3 - 11 - 22 - 12 - 12
                text: Tr.t(tile.titleKey)
                color: tile.tint
                font.family: "Cairo"
                font.pixelSize: 14
                font.weight: tile.selected ? Font.ExtraBold : Font.DemiBold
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
