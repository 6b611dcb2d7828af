import QtQuick
import Velmora

// The tenders of the payment, one chip each, wrapped with gaps of 8.
Flow {
    id: flow
    objectName: "split-tenders"
    property SplitTenderSheetModel sheetModel: null
    spacing: 8
    Repeater {
        model: flow.sheetModel ? flow.sheetModel.tenders : null
        delegate: TenderChip {
            sheetModel: flow.sheetModel
        }
    }
}
