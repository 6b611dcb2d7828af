import QtQuick
import QtQuick.Controls
import Velmora

// The pick of lines to refund over a PartialRefundSheet (`sheet`): each
// line with its units and what all of them give back, a stepper of the
// units taken, the amount going back and the way on to the manager's PIN.
Popup {
    id: popup
    property var sheet
    modal: true
    dim: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 640) : 640
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: parent ? Math.min(parent.height * 0.88, body.implicitHeight + 48) : 600
    padding: 0
    readonly property var c: VoDialogKit.colors
    background: Rectangle { color: popup.c.surface; radius: 20 }
    Overlay.modal: Rectangle { color: VoDialogKit.barrierColor }
    onClosed: if (popup.sheet) popup.sheet.dismiss()
    focus: true

    component StepKey: Rectangle {
        id: key
        property string symbol
        property string label
        property bool active: true
        signal tapped()
        width: 40; height: 40; radius: 20
        color: "transparent"
        border.color: active ? "#0F766E" : "#CBD5E1"
        border.width: 1
        Accessible.role: Accessible.Button
        Accessible.name: label
        Text {
            anchors.centerIn: parent
            text: key.symbol
            color: key.active ? "#0F766E" : "#94A3B8"
            font.pixelSize: 20; font.weight: Font.Bold
        }
        MouseArea { anchors.fill: parent; enabled: key.active; onClicked: key.tapped() }
    }

    contentItem: Flickable {
        objectName: "refund.lines.sheet"
        // The popup sits on the window's overlay, out of reach of the
        // mirroring the screens under it inherit.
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
            Text {
                width: parent.width
                text: Tr.t("refund.pickTitle")
                color: popup.c.title
                font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: Tr.t("refund.pickNote")
                color: popup.c.body
                wrapMode: Text.WordWrap
                font.family: "Cairo"; font.pixelSize: 13
            }
            Text {
                visible: popup.sheet !== null && popup.sheet !== undefined && popup.sheet.empty
                width: parent.width
                text: Tr.t("refund.noLines")
                color: popup.c.body
                wrapMode: Text.WordWrap
                font.family: "Cairo"; font.pixelSize: 15
            }
            Repeater {
                model: popup.sheet ? popup.sheet.lines : null
                delegate: Item {
                    id: row
                    required property string lineId
                    required property string name
                    required property string detail
                    required property int picked
                    required property int units
                    required property int index
                    objectName: "refund.line." + lineId
                    width: body.width
                    height: Math.max(56, texts.implicitHeight + 16)
                    Rectangle {
                        visible: row.index > 0
                        width: parent.width; height: 1
                        color: popup.c.border
                    }
                    Column {
                        id: texts
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - stepper.width - 12
                        spacing: 2
                        Text {
                            width: parent.width
                            text: row.name
                            horizontalAlignment: Text.AlignLeft
                            color: popup.c.title
                            maximumLineCount: 2
                            wrapMode: Text.WordWrap
                            elide: Text.ElideRight
                            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.DemiBold
                        }
                        Text {
                            width: parent.width
                            text: row.detail
                            horizontalAlignment: Text.AlignLeft
                            color: popup.c.body
                            font.family: "Cairo"; font.pixelSize: 13
                        }
                    }
                    // Minus, value, plus: left to right in either language.
                    Item {
                        id: stepper
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: keys.implicitWidth
                        height: keys.implicitHeight
                    Row {
                        id: keys
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        spacing: 8
                        StepKey {
                            objectName: "refund.less." + row.lineId
                            symbol: "−"
                            label: Tr.t("refund.less")
                            active: row.picked > 0
                            onTapped: popup.sheet.step(row.lineId, -1)
                        }
                        Text {
                            width: 28
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: row.picked
                            color: popup.c.title
                            font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold
                        }
                        StepKey {
                            objectName: "refund.more." + row.lineId
                            symbol: "+"
                            label: Tr.t("refund.more")
                            active: row.picked < row.units
                            onTapped: popup.sheet.step(row.lineId, 1)
                        }
                    }
                    }
                }
            }
            Item {
                width: parent.width
                height: totalText.implicitHeight
                Text {
                    anchors.left: parent.left
                    text: Tr.t("refund.backToCustomer")
                    color: popup.c.title
                    font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                }
                Text {
                    id: totalText
                    anchors.right: parent.right
                    objectName: "refund.lines.total"
                    text: popup.sheet ? popup.sheet.totalText : ""
                    color: popup.c.title
                    font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                }
            }
            RefundSheetButton {
                objectName: "refund.lines.confirm"
                width: parent.width
                text: Tr.t("refund.continue")
                active: popup.sheet ? popup.sheet.canConfirm : false
                onTapped: popup.sheet.confirm()
            }
        }
    }
}
