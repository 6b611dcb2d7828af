import QtQuick
import QtQuick.Controls
import Velmora

// The filled scan button; the camera and barcode lookup come with the scan
// pipeline, until then it says so.
AbstractButton {
    id: button
    property Item context
    width: 52; height: 52
    focusPolicy: Qt.NoFocus
    ToolTip.visible: hovered
    ToolTip.text: Tr.t("Barcode")
    Accessible.name: Tr.t("Barcode")
    onClicked: AppNotices.show(button.context, Tr.t("menu.scanNotInBuild"), { kind: "info" })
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
