import QtQuick
import QtQuick.Controls
import Velmora

// The filled scan button: the manual barcode lookup of the pane's scan
// pipeline.
AbstractButton {
    id: button
    property Item context
    property var pane
    width: 52; height: 52
    focusPolicy: Qt.NoFocus
    ToolTip.visible: hovered
    ToolTip.text: Tr.t("Barcode")
    Accessible.name: Tr.t("Barcode")
    onClicked: button.pane ? button.pane.barcodeLookup() : AppNotices.show(button.context, Tr.t("menu.scanNotInBuild"), { kind: "info" })
    background: Rectangle { radius: 12; color: button.pressed ? Qt.darker(ColorManager.brandFill, 1.1) : ColorManager.brandFill }
    contentItem: Item {
        // A barcode: bars of two widths.
        Row {
            anchors.centerIn: parent
            spacing: 2
            Repeater {
                model: [2, 1, 3, 1, 2, 1, 1, 3]
                Rectangle { width: modelData; height: 18; color: ColorManager.onBrandFill }
            }
        }
    }
}
