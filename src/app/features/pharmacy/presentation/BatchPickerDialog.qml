import QtQuick
import QtQuick.Controls
import Velmora

// The batch a medicine is sold from: one row per sellable batch (lot and
// quantity, expiry; an orange outline and chip when it expires within a
// month). A row's tap closes with its index; Cancel or a tap outside with
// nothing.
VoDialogPopup {
    id: dialog
    objectName: "batch-picker-dialog"
    property QtObject model
    property QtObject reply
    onFinished: function(value) { if (reply) reply.take(value === undefined ? null : value) }

    VoDialog {
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        id: card
        // 360 of content inside the card's padding.
        maxWidth: 408
        title: dialog.model ? dialog.model.title : ""
        icon: "nav.products"
        tone: "neutral"
        closeButton: false
        secondaryLabel: dialog.model ? dialog.model.cancelText : ""
        onSecondaryClicked: dialog.closeWith(undefined)
        Column {
            width: parent ? parent.width : 360
            spacing: 8
            Text {
                objectName: "batch-picker-none"
                visible: !dialog.model || dialog.model.rows.count === 0
                width: parent.width
                text: dialog.model ? dialog.model.noneText : ""
                color: card.c.body
                horizontalAlignment: Text.AlignLeft
                font.family: "Cairo"; font.pixelSize: 15
            }
            Repeater {
                model: dialog.model ? dialog.model.rows : null
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string rowKey
                    required property string title
                    required property string subtitle
                    required property bool expiringSoon
                    objectName: "batch-picker-row-" + index
                    width: parent.width
                    height: texts.implicitHeight + 20
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: expiringSoon ? "#F59E0B" : Qt.rgba(card.c.body.r, card.c.body.g, card.c.body.b, 0.3)
                    Column {
                        id: texts
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        width: parent.width - 24 - (chip.visible ? chip.width + 8 : 0)
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: row.title
                            color: card.c.title
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold
                        }
                        Text {
                            visible: row.subtitle.length > 0
                            width: parent.width
                            text: row.subtitle
                            color: row.expiringSoon ? "#B45309" : card.c.body
                            horizontalAlignment: Text.AlignLeft
                            font.family: "Cairo"; font.pixelSize: 13
                        }
                    }
                    Rectangle {
                        id: chip
                        objectName: "batch-picker-expiring-" + row.index
                        visible: row.expiringSoon
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: chipText.implicitWidth + 12; height: chipText.implicitHeight + 4
                        radius: 6
                        color: "#FEF3C7"
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: dialog.model ? dialog.model.expiringText : ""
                            color: "#B45309"
                            font.family: "Cairo"; font.pixelSize: 11; font.weight: Font.DemiBold
                        }
                    }
                    MouseArea { anchors.fill: parent; onClicked: dialog.closeWith(row.index) }
                }
            }
        }
    }
}
