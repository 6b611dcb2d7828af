import QtQuick
import Velmora

// Quick cash: the banknotes (3 to a row from 360 wide, else 2) and the
// exact amount, shown while only cash tenders exist and something remains.
Rectangle {
    id: pad
    objectName: "split-quick-cash"
    property SplitTenderSheetModel sheetModel: null
    readonly property int columns: sheetModel ? sheetModel.keypadColumns(inner.width) : 2
    readonly property real buttonWidth: (inner.width - (columns - 1) * 8) / columns
    implicitHeight: inner.implicitHeight + 24
    radius: 16
    color: "transparent"
    border.color: ColorManager.borderOr("#CBD3E1")

    Column {
        id: inner
        x: 12
        y: 12
        width: pad.width - 24
        spacing: 8
        Text {
            width: parent.width
            text: Tr.t("Quick Cash")
            font.pixelSize: 16
            font.weight: Font.Bold
            color: ColorManager.darkTextColor
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: Tr.t("Tap to add cash received — optional, cash method only")
            font.pixelSize: 12
            color: ColorManager.mutedOr("#5B6475")
        }
        Grid {
            objectName: "split-banknotes"
            columns: pad.columns
            spacing: 8
            Repeater {
                model: pad.sheetModel ? pad.sheetModel.banknotes : null
                delegate: Rectangle {
                    required property string amount
                    required property string label
                    objectName: "split-banknote-" + amount
                    width: pad.buttonWidth
                    height: 60
                    radius: 12
                    color: ColorManager.bgLightColor
                    border.color: ColorManager.borderOr("#CBD3E1")
                    Text {
                        anchors.centerIn: parent
                        width: parent.width - 12
                        horizontalAlignment: Text.AlignHCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        text: parent.label
                        font.pixelSize: 16
                        color: ColorManager.darkTextColor
                    }
                    TapHandler { onTapped: pad.sheetModel.addBanknote(parent.amount) }
                }
            }
        }
        Rectangle {
            objectName: "split-exact"
            width: parent.width
            height: 60
            radius: 12
            color: Qt.rgba(ColorManager.successOr("#047857").r, ColorManager.successOr("#047857").g, ColorManager.successOr("#047857").b, 0.12)
            Text {
                anchors.centerIn: parent
                text: "✓ " + Tr.t("Exact Amount")
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: ColorManager.successOr("#047857")
            }
            TapHandler { onTapped: pad.sheetModel.exactAmount() }
        }
    }
}
