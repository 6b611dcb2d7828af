import QtQuick
import QtQuick.Controls
import Velmora

// How many carts are parked; hidden at none. Pressing it opens the sheet.
Item {
    id: root
    visible: chipModel.shown
    implicitHeight: 34
    implicitWidth: chipRow.implicitWidth + 24

    ParkedCartsChipModel { id: chipModel; context: ParkedCarts }
    Component.onCompleted: chipModel.start()

    Rectangle {
        objectName: "parked-carts-chip"
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(ColorManager.accentColor.r, ColorManager.accentColor.g, ColorManager.accentColor.b, 0.10)
        border.color: Qt.rgba(ColorManager.accentColor.r, ColorManager.accentColor.g, ColorManager.accentColor.b, 0.45)
        Accessible.role: Accessible.Button
        Accessible.name: chipModel.text
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon { width: 16; height: 16; name: "schedule"; color: ColorManager.accentColor; anchors.verticalCenter: parent.verticalCenter }
            Text { text: chipModel.text; color: ColorManager.accentColor; font.pixelSize: 14; font.weight: Font.DemiBold }
        }
        MouseArea { anchors.fill: parent; onClicked: sheet.open() }
    }
    ParkedCartsSheet { id: sheet }
}
