import QtQuick
import QtQuick.Controls

// The items of a model in a Menu, each at its row's place, however the rows
// come, go or move. A Repeater in a Menu puts an item it makes later (a row
// inserted) after all the others, and moves none when its rows move.
// The model is an item model, and the menu holds these items alone.
Instantiator {
    id: items
    required property Menu menu

    onObjectAdded: (index, object) => menu.insertItem(index, object)
    onObjectRemoved: (index, object) => menu.removeItem(object)

    // The menu's items in the Instantiator's order.
    function settle() {
        for (let i = 0; i < items.count; ++i) {
            const object = items.objectAt(i)
            for (let j = i; j < menu.count; ++j) {
                if (menu.itemAt(j) !== object) continue
                if (j !== i) menu.moveItem(j, i)
                break
            }
        }
    }
    // A moved row tells the Instantiator alone, which reorders its objects
    // in its own handler of the same signal: the menu follows once both ran
    // (and so do rows inserted by the same change, placed by the old order).
    readonly property Connections moves: Connections {
        target: items.model
        ignoreUnknownSignals: true
        function onRowsMoved() { Qt.callLater(items.settle) }
    }
}
