import QtQuick
import QtQuick.Controls
import Velmora

// The edit items sheet over an EditItemsSheet (`sheet`): the order's lines
// and the products added here with their quantity, kitchen note and remove
// (or undo), Add product with its picker, the banner of an order changed
// elsewhere, and Cancel and Save. It rises from the bottom;
// a tap outside or Escape cancels it while nothing is being saved.
Popup {
    id: popup
    property var sheet
    readonly property bool busy: sheet ? sheet.saving : false
    modal: true
    dim: true
    focus: true
    closePolicy: busy ? Popup.NoAutoClose : (Popup.CloseOnPressOutside | Popup.CloseOnEscape)
    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 640) : 640
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: parent ? Math.min(parent.height * 0.88, body.implicitHeight + 48) : 600
    padding: 0
    readonly property var c: VoDialogKit.colors
    background: Rectangle { color: popup.c.surface; radius: 20 }
    Overlay.modal: Rectangle { color: VoDialogKit.barrierColor }
    onClosed: if (popup.sheet) popup.sheet.cancel()

    component LineKey: Rectangle {
        id: key
        property string symbol
        property string label
        property bool active: true
        signal tapped()
        width: 36; height: 36; radius: 18
        color: "transparent"
        border.color: active ? "#0F766E" : "#CBD5E1"
        border.width: 1
        Accessible.role: Accessible.Button
        Accessible.name: label
        ToolTip.text: label
        Text {
            anchors.centerIn: parent
            text: key.symbol
            color: key.active ? "#0F766E" : "#94A3B8"
            font.pixelSize: 17; font.weight: Font.Bold
        }
        MouseArea { anchors.fill: parent; enabled: key.active; onClicked: key.tapped() }
    }

    // The kitchen note of one line.
    Popup {
        id: noteBox
        property string lineKey
        parent: Overlay.overlay
        modal: true
        focus: true
        width: parent ? Math.min(parent.width - 32, 480) : 480
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 3 : 0
        padding: 20
        background: Rectangle { color: popup.c.surface; radius: 16 }
        contentItem: Column {
            LayoutMirroring.enabled: I18n.isRtl
            LayoutMirroring.childrenInherit: true
            spacing: 12
            Text {
                text: Tr.t("edit.kitchenNote")
                color: popup.c.title
                font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
            }
            TextField {
                id: noteField
                objectName: "edit-line-note"
                width: parent.width
                placeholderText: Tr.t("edit.noteHint")
                maximumLength: 500
                onAccepted: { popup.sheet.setNote(noteBox.lineKey, text); noteBox.close() }
            }
            Row {
                spacing: 8
                RefundSheetButton {
                    width: 140; filled: false
                    text: Tr.t("Cancel")
                    onTapped: noteBox.close()
                }
                RefundSheetButton {
                    objectName: "edit-line-note-save"
                    width: 140
                    text: Tr.t("edit.save")
                    onTapped: { popup.sheet.setNote(noteBox.lineKey, noteField.text); noteBox.close() }
                }
            }
        }
        function openFor(key, note) { lineKey = key; noteField.text = note; open(); noteField.forceActiveFocus() }
    }

    // The products "Add product" offers, filtered as the cashier types.
    Loader {
        active: popup.sheet !== null && popup.sheet !== undefined && popup.sheet.picker !== null
        sourceComponent: Popup {
            id: pickerBox
            readonly property var picker: popup.sheet ? popup.sheet.picker : null
            parent: Overlay.overlay
            modal: true
            focus: true
            closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
            width: parent ? Math.min(parent.width - 32, 560) : 560
            x: parent ? (parent.width - width) / 2 : 0
            y: parent ? Math.max(16, (parent.height - height) / 3) : 0
            padding: 20
            background: Rectangle { color: popup.c.surface; radius: 16 }
            Component.onCompleted: { open(); searchField.forceActiveFocus() }
            onClosed: if (popup.sheet) popup.sheet.closePicker()
            contentItem: Column {
                objectName: "edit-picker"
                LayoutMirroring.enabled: I18n.isRtl
                LayoutMirroring.childrenInherit: true
                spacing: 12
                Row {
                    width: parent.width
                    spacing: 8
                    KitIcon { width: 22; height: 22; name: "bag"; color: popup.c.title
                              anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        width: parent.width - 22 - closeKey.width - 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("voDialog.addItem")
                        color: popup.c.title
                        elide: Text.ElideRight
                        font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
                    }
                    LineKey {
                        id: closeKey
                        objectName: "edit-picker-close"
                        symbol: "✕"; label: Tr.t("Cancel")
                        onTapped: pickerBox.close()
                    }
                }
                TextField {
                    id: searchField
                    objectName: "edit-picker-search"
                    width: parent.width
                    placeholderText: Tr.t("edit.search")
                    onTextChanged: if (pickerBox.picker) pickerBox.picker.search = text
                }
                ListView {
                    width: parent.width
                    height: 360
                    clip: true
                    model: pickerBox.picker ? pickerBox.picker.rows : null
                    delegate: Item {
                        id: pick
                        required property string key
                        required property string name
                        required property string subtitle
                        required property bool enabled
                        objectName: "edit-pick-" + key
                        width: ListView.view.width
                        height: Math.max(52, pickColumn.implicitHeight + 16)
                        opacity: enabled ? 1 : 0.45
                        Column {
                            id: pickColumn
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                text: pick.name
                                horizontalAlignment: Text.AlignLeft
                                color: popup.c.title
                                elide: Text.ElideRight
                                font.family: "Cairo"; font.pixelSize: 16
                            }
                            Text {
                                visible: text.length > 0
                                width: parent.width
                                text: pick.subtitle
                                horizontalAlignment: Text.AlignLeft
                                color: popup.c.body
                                font.family: "Cairo"; font.pixelSize: 13
                            }
                        }
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#E2E8F0" }
                        MouseArea {
                            anchors.fill: parent
                            enabled: pick.enabled
                            onClicked: popup.sheet.choose(pick.key, body)
                        }
                    }
                }
            }
        }
    }

    contentItem: Flickable {
        objectName: "edit-items.sheet"
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        clip: true
        contentHeight: body.implicitHeight + 48
        interactive: contentHeight > height
        Column {
            id: body
            x: 24; y: 24
            width: parent.width - 48
            spacing: 12
            Item {
                width: parent.width
                height: Math.max(titleText.implicitHeight, addButton.height)
                Text {
                    id: titleText
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - addButton.width - 12
                    text: Tr.t("Edit items")
                    horizontalAlignment: Text.AlignLeft
                    color: popup.c.title
                    elide: Text.ElideRight
                    font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.Bold
                }
                // Stays on while saving: the next Save sends what is added.
                Rectangle {
                    id: addButton
                    objectName: "edit-items-add"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: addLabel.implicitWidth + 28
                    height: 40
                    radius: 20
                    color: "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: addLabel.text
                    Text {
                        id: addLabel
                        anchors.centerIn: parent
                        text: "+ " + Tr.t("Add product")
                        color: "#0F766E"
                        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                    }
                    MouseArea { anchors.fill: parent; onClicked: popup.sheet.addProduct() }
                }
            }
            Rectangle {
                objectName: "edit-items-order-changed"
                visible: popup.sheet !== null && popup.sheet !== undefined && popup.sheet.banner.length > 0
                width: parent.width
                height: bannerText.implicitHeight + 20
                radius: 12
                color: "#E0F2FE"
                Accessible.role: Accessible.AlertMessage
                Accessible.name: bannerText.text
                Text {
                    id: bannerText
                    x: 12; y: 10
                    width: parent.width - 24
                    text: popup.sheet ? popup.sheet.banner : ""
                    color: "#075985"
                    wrapMode: Text.WordWrap
                    font.family: "Cairo"; font.pixelSize: 14
                }
            }
            Repeater {
                model: popup.sheet ? popup.sheet.lines : null
                delegate: Item {
                    id: row
                    required property string key
                    required property string name
                    required property string subtitle
                    required property int quantity
                    required property bool locked
                    required property bool rejected
                    required property bool removed
                    required property bool noteChanged
                    required property bool lockOnly
                    required property string note
                    objectName: "edit-line-" + key
                    width: body.width
                    height: 60
                    Column {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - controls.width - 12
                        opacity: row.locked || row.removed ? 0.5 : 1
                        Text {
                            width: parent.width
                            text: row.name
                            horizontalAlignment: Text.AlignLeft
                            font.strikeout: row.removed
                            color: popup.c.title
                            elide: Text.ElideRight
                            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.DemiBold
                        }
                        Text {
                            visible: text.length > 0
                            width: parent.width
                            text: row.subtitle
                            horizontalAlignment: Text.AlignLeft
                            color: popup.c.body
                            elide: Text.ElideRight
                            font.family: "Cairo"; font.pixelSize: 13
                        }
                    }
                    Row {
                        id: controls
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        KitIcon { visible: row.lockOnly; width: 22; height: 22; name: "lock"; color: popup.c.body }
                        LineKey {
                            objectName: "edit-minus-" + row.key
                            visible: !row.locked && !row.rejected
                            symbol: "−"; label: Tr.t("Decrease")
                            active: row.quantity >= 2 && !row.removed
                            onTapped: popup.sheet.decrease(row.key)
                        }
                        Text {
                            visible: !row.locked && !row.rejected
                            width: 28
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: row.quantity
                            color: popup.c.title
                            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                        }
                        LineKey {
                            objectName: "edit-plus-" + row.key
                            visible: !row.locked && !row.rejected
                            symbol: "+"; label: Tr.t("Increase")
                            active: !row.removed
                            onTapped: popup.sheet.increase(row.key)
                        }
                        LineKey {
                            objectName: "edit-note-" + row.key
                            visible: !row.locked && !row.rejected
                            symbol: "✎"; label: Tr.t("edit.kitchenNote")
                            active: !row.removed
                            border.color: row.noteChanged ? "#0F766E" : "#CBD5E1"
                            onTapped: noteBox.openFor(row.key, row.note)
                        }
                        LineKey {
                            objectName: "edit-remove-" + row.key
                            visible: !row.lockOnly
                            symbol: row.removed ? "↺" : "✕"
                            label: row.removed ? Tr.t("edit.undo") : Tr.t("edit.delete")
                            onTapped: popup.sheet.toggleRemove(row.key)
                        }
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 12
                RefundSheetButton {
                    objectName: "edit-items-cancel"
                    width: (parent.width - 12) / 2
                    filled: false
                    text: Tr.t("Cancel")
                    onTapped: popup.sheet.cancel()
                }
                RefundSheetButton {
                    objectName: "edit-items-save"
                    width: (parent.width - 12) / 2
                    text: popup.busy ? "…" : Tr.t("edit.save")
                    active: popup.sheet ? !popup.sheet.saving && !popup.sheet.blocked : false
                    onTapped: popup.sheet.save()
                }
            }
        }
    }
}
