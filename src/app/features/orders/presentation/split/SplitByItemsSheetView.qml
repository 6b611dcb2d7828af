import QtQuick
import QtQuick.Controls
import Velmora

// Split by items over a SplitByItemsSheet (`sheet`): the number of guests,
// each line with a chip per guest, each guest's due with Cash and Card,
// the error, and "Close the order" or "Back". Neither a tap outside nor a
// drag closes it; Escape runs Back.
Popup {
    id: popup
    property var sheet
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.NoAutoClose
    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 640) : 640
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: parent ? Math.min(parent.height * 0.9, body.implicitHeight + 48) : 600
    padding: 0
    readonly property var c: VoDialogKit.colors
    readonly property bool busy: sheet ? sheet.busy : false
    background: Rectangle { color: popup.c.surface; radius: 20 }
    Overlay.modal: Rectangle { color: VoDialogKit.barrierColor }

    component Chip: Rectangle {
        id: chip
        property string text
        property bool selected: false
        property bool active: true
        signal tapped()
        height: 34
        width: chipLabel.implicitWidth + 24
        radius: 17
        color: selected ? "#CCFBF1" : "transparent"
        border.color: selected ? "#0F766E" : popup.c.border
        border.width: 1
        opacity: active ? 1 : 0.5
        Accessible.role: Accessible.RadioButton
        Accessible.name: text
        Accessible.checked: selected
        Text {
            id: chipLabel
            anchors.centerIn: parent
            text: chip.text
            color: chip.selected ? "#0F766E" : popup.c.title
            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
        }
        MouseArea { anchors.fill: parent; enabled: chip.active; onClicked: chip.tapped() }
    }

    contentItem: Flickable {
        objectName: "split.sheet"
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        clip: true
        contentHeight: body.implicitHeight + 48
        interactive: contentHeight > height
        Keys.onEscapePressed: if (popup.sheet) popup.sheet.back()
        focus: true
        Column {
            id: body
            x: 24; y: 24
            width: parent.width - 48
            spacing: 12
            Item {
                width: parent.width
                height: titleText.implicitHeight
                Text {
                    id: titleText
                    anchors.left: parent.left
                    text: Tr.t("splitItems.title")
                    color: popup.c.title
                    font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.Bold
                }
                Text {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: popup.sheet ? popup.sheet.totalText : ""
                    color: popup.c.title
                    font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
                }
            }
            Row {
                spacing: 12
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("splitItems.guests")
                    color: popup.c.title
                    font.family: "Cairo"; font.pixelSize: 16
                }
                Chip {
                    objectName: "split.fewer"
                    text: "−"
                    Accessible.name: Tr.t("splitItems.fewer")
                    active: popup.sheet ? !popup.sheet.frozen && popup.sheet.guestCount > 2 : false
                    onTapped: popup.sheet.fewer()
                }
                Text {
                    objectName: "split.count"
                    anchors.verticalCenter: parent.verticalCenter
                    text: popup.sheet ? popup.sheet.guestCount : ""
                    color: popup.c.title
                    font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold
                }
                Chip {
                    objectName: "split.more"
                    text: "+"
                    Accessible.name: Tr.t("splitItems.more")
                    active: popup.sheet ? !popup.sheet.frozen && popup.sheet.guestCount < 8 : false
                    onTapped: popup.sheet.more()
                }
            }
            Repeater {
                model: popup.sheet ? popup.sheet.lines : null
                delegate: Column {
                    id: lineBlock
                    required property string lineId
                    required property string name
                    required property int guest
                    width: body.width
                    spacing: 6
                    Text {
                        width: parent.width
                        text: lineBlock.name
                        horizontalAlignment: Text.AlignLeft
                        color: popup.c.title
                        maximumLineCount: 2
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                    }
                    Flow {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: popup.sheet ? popup.sheet.guestCount : 0
                            delegate: Chip {
                                required property int index
                                objectName: "split.assign." + lineBlock.lineId + "." + index
                                text: Tr.t("splitItems.guest") + " " + (index + 1)
                                selected: lineBlock.guest === index
                                active: popup.sheet ? !popup.sheet.frozen : false
                                onTapped: popup.sheet.assign(lineBlock.lineId, index)
                            }
                        }
                    }
                }
            }
            Repeater {
                model: popup.sheet ? popup.sheet.guests : null
                delegate: Item {
                    id: guestRow
                    required property int index
                    required property string label
                    required property string due
                    required property int pay
                    required property string lockedMethod
                    readonly property int guestIndex: index
                    objectName: "split.guestRow." + guestIndex
                    width: body.width
                    height: 52
                    Text {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: guestRow.label + " · " + guestRow.due
                        color: popup.c.title
                        font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Text {
                            visible: guestRow.pay === 2
                            objectName: "split.paid." + guestRow.guestIndex
                            text: Tr.t("splitItems.paid")
                            color: "#0F766E"
                            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                        }
                        BusyIndicator { visible: guestRow.pay === 1; running: visible; width: 28; height: 28 }
                        RefundSheetButton {
                            objectName: "split.cash." + guestRow.guestIndex
                            visible: guestRow.pay === 0 && (guestRow.lockedMethod === "" || guestRow.lockedMethod === "cash")
                            width: 96; height: 40
                            text: Tr.t("splitItems.cash")
                            active: !popup.busy
                            onTapped: popup.sheet.pay(guestRow.guestIndex, "cash")
                        }
                        RefundSheetButton {
                            objectName: "split.card." + guestRow.guestIndex
                            visible: guestRow.pay === 0 && (guestRow.lockedMethod === "" || guestRow.lockedMethod === "card")
                            width: 96; height: 40
                            filled: false
                            text: Tr.t("splitItems.card")
                            active: !popup.busy
                            onTapped: popup.sheet.pay(guestRow.guestIndex, "card")
                        }
                    }
                }
            }
            Text {
                objectName: "split.error"
                visible: text.length > 0
                width: parent.width
                text: popup.sheet ? popup.sheet.error : ""
                color: "#DC2626"
                wrapMode: Text.WordWrap
                font.family: "Cairo"; font.pixelSize: 14
            }
            BusyIndicator { visible: popup.sheet ? popup.sheet.settling : false; running: visible }
            RefundSheetButton {
                objectName: "split.settle"
                visible: popup.sheet ? !popup.sheet.settling && popup.sheet.canSettle : false
                width: parent.width
                text: Tr.t("splitItems.close")
                onTapped: popup.sheet.settle()
            }
            RefundSheetButton {
                objectName: "split.back"
                visible: popup.sheet ? !popup.sheet.settling && !popup.sheet.canSettle : false
                width: parent.width
                filled: false
                text: Tr.t("splitItems.back")
                active: !popup.busy
                onTapped: popup.sheet.back()
            }
        }
    }
}
