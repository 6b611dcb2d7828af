import QtQuick
import QtQuick.Controls
import Velmora

// What a finished appointment will be charged: its services, the home
// visit's fee and the total; confirm asks the back end for the order, which
// the split tender sheet then pays. The failure line keeps its place above
// the button, so the button stays where the finger is.
VoSheet {
    id: sheet
    property var model: null

    onClosed: if (sheet.model && !sheet.model.isClosed) sheet.model.dismiss()
    Connections {
        target: sheet.model
        ignoreUnknownSignals: true
        function onClosed() { sheet.close() }
    }
    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { if (sheet.model) sheet.model.relabel() }
    }

    Item {
        objectName: "checkout.sheet"
        width: sheet.maxSheetWidth
        height: sheet.model && sheet.model.phase === "ready" ? 160 + 30
                : Math.min(content.implicitHeight + 48, (sheet.parent ? sheet.parent.height : 720) * 0.9)
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Rectangle {
            id: handle
            anchors { top: parent.top; topMargin: 10; horizontalCenter: parent.horizontalCenter }
            width: 40; height: 4; radius: 2; color: AppTokens.border
        }

        Item {
            objectName: "checkout.progress"
            visible: sheet.model && sheet.model.phase === "ready"
            anchors { top: handle.bottom; left: parent.left; right: parent.right }
            height: 160
            BusyIndicator { anchors.centerIn: parent; running: parent.visible }
        }

        Flickable {
            visible: !(sheet.model && sheet.model.phase === "ready")
            anchors { top: handle.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: content
                x: 16
                width: parent.width - 32
                spacing: 0
                bottomPadding: 16
                Text {
                    width: parent.width
                    height: 40
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("salon.checkout")
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
                }
                Repeater {
                    model: sheet.model ? sheet.model.rows : null
                    delegate: Column {
                        required property string elementKey
                        required property string label
                        required property string amount
                        required property bool bold
                        width: content.width
                        Rectangle { visible: bold; width: parent.width; height: 1; color: AppTokens.border }
                        Item {
                            objectName: elementKey
                            width: parent.width
                            height: Math.max(rowLabel.implicitHeight, rowAmount.implicitHeight) + 8
                            Text {
                                id: rowLabel
                                anchors { left: parent.left; right: rowAmount.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: label
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 15
                                font.weight: bold ? Font.Bold : Font.Normal
                            }
                            Text {
                                id: rowAmount
                                objectName: elementKey + ".amount"
                                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                text: amount
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 15
                                font.weight: bold ? Font.Bold : Font.Normal
                            }
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: 36
                    Text {
                        objectName: "checkout.failed"
                        visible: sheet.model && sheet.model.phase === "failed"
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: Tr.t("salon.checkout_failed")
                        color: "#B91C1C"
                        font.family: "Cairo"; font.pixelSize: 14
                    }
                }
                PosPrimaryButton {
                    objectName: "checkout.confirm"
                    width: parent.width
                    height: 48
                    label: sheet.model ? sheet.model.confirmLabel : ""
                    busy: sheet.model && sheet.model.busy
                    hasAction: sheet.model !== null && !sheet.model.busy
                    onClicked: sheet.model.confirm()
                }
                Item { width: 1; height: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 }
            }
        }
    }
}
