import QtQuick
import Velmora

// The cart's lines, with the undo row of a removed line in its place, or the
// empty cart view. Rows are keyed, so a change repaints only its own row.
Column {
    id: list
    property CartPanelModel panel
    objectName: "cart-lines"
    spacing: 8

    CartEmptyState {
        width: list.width
        visible: list.panel && list.panel.showEmptyState
    }

    Repeater {
        model: list.panel ? list.panel.rows : null
        delegate: Loader {
            id: rowLoader
            required property string rowKey
            required property bool isUndo
            required property int lineIndex
            required property string name
            required property string image
            required property string addonsText
            required property string note
            required property string variantText
            required property string courseText
            required property string weightText
            required property string totalText
            required property string catalogPriceText
            required property int quantity
            required property bool isServerLine
            required property bool showCourseAction
            required property string productId
            width: list.width
            height: item ? item.implicitHeight : 0
            sourceComponent: isUndo ? undoRow : lineRow

            Component {
                id: undoRow
                CartUndoRemovedRow {
                    name: rowLoader.name
                    onUndo: list.panel.undoRemove()
                }
            }
            Component {
                id: lineRow
                CartLine {
                    rowKey: rowLoader.rowKey
                    lineIndex: rowLoader.lineIndex
                    name: rowLoader.name
                    image: rowLoader.image
                    addonsText: rowLoader.addonsText
                    note: rowLoader.note
                    variantText: rowLoader.variantText
                    courseText: rowLoader.courseText
                    weightText: rowLoader.weightText
                    totalText: rowLoader.totalText
                    catalogPriceText: rowLoader.catalogPriceText
                    quantity: rowLoader.quantity
                    isServerLine: rowLoader.isServerLine
                    showCourseAction: rowLoader.showCourseAction
                    rxBadge: RxMarks ? RxMarks.revision >= 0 && RxMarks.has(rowLoader.productId) : false
                    onMinus: list.panel.minus(lineIndex)
                    onPlus: list.panel.plus(lineIndex)
                    onRemoveLine: list.panel.remove(lineIndex)
                }
            }
        }
    }
}
