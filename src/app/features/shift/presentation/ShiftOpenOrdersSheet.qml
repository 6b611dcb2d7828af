import QtQuick
import QtQuick.Controls
import Velmora

// Unpaid orders block the close: settle them first, or carry them to the
// next shift. Answers "settle" or "carry"; closed without a choice gives
// none.
VoSheet {
    id: sheet
    objectName: "shift.openOrders"
    property QtObject reply
    property var model
    readonly property color amber: ColorManager.isDark ? "#FCD34D" : "#B45309"
    onFinished: (value) => { if (reply) reply.take(value) }
    VoDialog {
        width: sheet.width
        asSheet: true
        icon: "warning"
        tone: "warning"
        title: Tr.t("shift.openOrders.title")
        message: sheet.model ? sheet.model.message : ""
        primaryLabel: Tr.t("shift.openOrders.settle")
        primaryKey: "shift.openOrders.settle"
        secondaryLabel: Tr.t("shift.openOrders.carry")
        onPrimaryClicked: sheet.closeWith("settle")
        onSecondaryClicked: sheet.closeWith("carry")
        onCloseClicked: sheet.closeWith(undefined)
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        Column {
            width: parent ? parent.width : 600
            spacing: 12
            Rectangle {
                width: parent.width
                height: Math.min(280, list.contentHeight + 2)
                radius: 12
                border.color: VoDialogKit.colors.border
                color: "transparent"
                Text {
                    objectName: "shift.openOrders.unavailable"
                    visible: list.count === 0
                    anchors.fill: parent; anchors.margins: 12
                    wrapMode: Text.WordWrap
                    text: Tr.t("shift.openOrders.unavailable")
                    color: VoDialogKit.colors.body
                    font.family: "Cairo"; font.pixelSize: 13
                }
                ListView {
                    id: list
                    anchors.fill: parent; anchors.margins: 1
                    clip: true
                    model: sheet.model ? sheet.model.orders : null
                    implicitHeight: contentHeight
                    delegate: Item {
                        required property string title
                        required property string detail
                        required property string totalText
                        required property string spoken
                        objectName: "shift.openOrders.row"
                        width: list.width
                        height: 56
                        Accessible.role: Accessible.StaticText
                        Accessible.name: spoken
                        KitIcon { x: 12; anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: "print"; color: VoDialogKit.colors.body }
                        Column {
                            x: 44; anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 44 - total.width - 24
                            Text { width: parent.width; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft; text: title; color: VoDialogKit.colors.title; font.family: "Cairo"; font.pixelSize: 14; font.bold: true }
                            Text { width: parent.width; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft; text: detail; color: VoDialogKit.colors.body; font.family: "Cairo"; font.pixelSize: 12 }
                        }
                        Text {
                            id: total
                            anchors.right: parent.right; anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            LayoutMirroring.enabled: false
                            text: totalText
                            color: VoDialogKit.colors.title
                            font.family: "Inter"; font.pixelSize: 14; font.bold: true
                        }
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: VoDialogKit.colors.border }
                    }
                }
            }
            Row {
                width: parent.width
                Text {
                    width: parent.width - unpaid.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("shift.openOrders.unpaidTotal")
                    color: VoDialogKit.colors.title
                    font.family: "Cairo"; font.pixelSize: 14
                }
                Text {
                    id: unpaid
                    objectName: "shift.openOrders.total"
                    LayoutMirroring.enabled: false
                    text: sheet.model ? sheet.model.totalText : ""
                    color: sheet.amber
                    font.family: "Inter"; font.pixelSize: 15; font.bold: true
                }
            }
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("shift.openOrders.note")
                color: VoDialogKit.colors.body
                font.family: "Cairo"; font.pixelSize: 12
            }
        }
    }
}
