import QtQuick
import Velmora

// One tender: its method and amount, and a remove button (48 x 48) that
// stays usable while a submit runs.
Rectangle {
    id: chip
    required property string tenderId
    required property string label
    required property int index
    property SplitTenderSheetModel sheetModel: null
    objectName: "split-chip-" + index
    width: chipText.implicitWidth + 16 + 48
    height: 48
    radius: 24
    color: Qt.rgba(ColorManager.blueMainColor.r, ColorManager.blueMainColor.g, ColorManager.blueMainColor.b, 0.10)
    Text {
        id: chipText
        objectName: "split-chip-label-" + chip.index
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 16
        text: chip.label
        font.pixelSize: 15
        color: ColorManager.darkTextColor
    }
    Item {
        objectName: "split-chip-remove-" + chip.index
        anchors.right: parent.right
        width: 48
        height: 48
        Text {
            anchors.centerIn: parent
            text: "×"
            font.pixelSize: 22
            color: ColorManager.mutedOr("#5B6475")
        }
        TapHandler { onTapped: if (chip.sheetModel) chip.sheetModel.removeTender(chip.tenderId) }
    }
}
