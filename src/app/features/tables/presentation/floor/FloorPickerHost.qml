import QtQuick
import QtQuick.Controls
import Velmora

// The cart's table picker: the floor in picker mode in a sheet, opened by
// the cart's table chip. A tap hands the table to the till, which opens it
// as from the tables pane (a free table seats the cart, a busy one opens
// its order) and closes the picker. Built at its first opening.
Item {
    id: host
    anchors.fill: parent
    property QtObject till
    readonly property bool shown: till ? till.pickerShown === true : false

    Loader {
        id: loader
        active: host.shown
        sourceComponent: VoSheet {
            id: sheet
            objectName: "floor-picker-sheet"
            parent: host
            wide: true
            Component.onCompleted: open()
            onFinished: if (host.till) host.till.closePicker()
            Connections {
                target: host
                function onShownChanged() { if (!host.shown) sheet.closeWith(true) }
            }
            Column {
                width: sheet.maxSheetWidth
                Text {
                    width: parent.width
                    padding: 16
                    text: Tr.t("floor.pickTitle")
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: Tr.isRtl
                }
                FloorPage {
                    width: parent.width
                    height: host.height * 0.75
                    picker: true
                }
            }
        }
    }
}
