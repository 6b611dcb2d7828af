import QtQuick
import QtQuick.Controls
import Velmora

// The order type of the sale, in the cart panel's header: chips for the
// types the store offers (the selected one wide with its label, the others
// as icons), or the fixed "Retail sale" line. Shown once the till is there.
Rectangle {
    id: segment
    objectName: "order-type-segment"
    // The till the segment reads and switches (the root's).
    property QtObject till: OrderTypeTill
    readonly property OrderTypeSegmentModel model: vm
    readonly property real unit: ScreenUtil.scaleWidth
    visible: vm.hasTill
    implicitHeight: 40 * unit + 2
    radius: 12 * ScreenUtil.scaleRadius
    color: ColorManager.bgLightColor
    border.color: ColorManager.layoutPanelBorder
    border.width: 1

    OrderTypeSegmentModel {
        id: vm
        till: segment.till
    }

    Row {
        objectName: "order-type-fixed-retail"
        visible: vm.fixedRetail
        anchors.centerIn: parent
        spacing: 6 * segment.unit
        OrderTypeGlyph {
            width: 18 * segment.unit; height: width
            name: "storefront"
            color: ColorManager.darkTextColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t("Retail sale")
            color: ColorManager.darkTextColor
            font.pixelSize: 12 * ScreenUtil.scaleText
            font.weight: Font.Medium
        }
    }

    Row {
        id: chipRow
        visible: !vm.fixedRetail
        anchors.fill: parent
        anchors.margins: 1
        Repeater {
            model: vm.chips
            delegate: Item {
                id: chip
                required property string chipKey
                required property int chipMode
                required property string labelKey
                required property string icon
                required property bool selected
                required property bool chipEnabled
                readonly property string label: Tr.t(labelKey)
                objectName: chipKey
                enabled: chipEnabled
                height: chipRow.height
                width: vm.totalShares > 0 ? chipRow.width * (selected ? 3 : 1) / vm.totalShares : 0
                Accessible.role: Accessible.Button
                Accessible.name: label
                Accessible.checkable: true
                Accessible.checked: selected
                ToolTip.text: label
                ToolTip.visible: area.containsMouse
                ToolTip.delay: 600

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    visible: chip.selected
                    radius: 10 * ScreenUtil.scaleRadius
                    color: ColorManager.blueMainColor
                }
                Row {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, chip.width - 8 * segment.unit)
                    spacing: 4 * segment.unit
                    OrderTypeGlyph {
                        id: glyph
                        width: 18 * segment.unit; height: width
                        name: chip.icon
                        color: chip.selected ? "white" : ColorManager.darkTextColor
                        opacity: chip.chipEnabled ? 1 : 0.4
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        visible: chip.selected
                        width: Math.max(0, Math.min(implicitWidth, chip.width - 8 * segment.unit - glyph.width - 4 * segment.unit))
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.label
                        color: "white"
                        // A long name ("À emporter") takes a smaller size
                        // before an ellipsis.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9 * ScreenUtil.scaleText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12 * ScreenUtil.scaleText
                        font.weight: Font.Medium
                    }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: vm.tap(chip.chipKey)
                }
            }
        }
    }
}
