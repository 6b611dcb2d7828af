import QtQuick
import QtQuick.Controls
import Velmora

// The compact strip of the signed-in store's queued sales, newest first,
// shown whenever the queue is not empty: the count and the oldest sale's
// age, "Details", and up to 50 small cards; the button and every card open
// the queue sheet. It tells its model whether it is on screen, so the ages
// move on only while someone can see them.
Item {
    id: strip
    property QtObject model: PendingSync
    readonly property color warn: VoDialogKit.tone("warning")
    readonly property var c: VoDialogKit.colors
    readonly property real rowHeight: Math.max(70, Math.min(160, Math.ceil(1.7 * 12 + 14 + 2 * 1.7 * 11)))

    objectName: "pending-sync-strip"
    visible: !!model && model.shown
    implicitHeight: visible ? panel.height : 0
    height: implicitHeight

    Binding {
        target: strip.model
        property: "onScreen"
        value: strip.visible && !!strip.Window.window && strip.Window.window.visible
        when: !!strip.model
        restoreMode: Binding.RestoreNone
    }

    Rectangle {
        id: panel
        width: parent.width
        height: column.implicitHeight + 20
        radius: 12
        color: "transparent"
        border.color: strip.warn
        border.width: 1.5
        Accessible.role: Accessible.Grouping
        Accessible.name: strip.model ? strip.model.accessibleName : ""
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        Column {
            id: column
            x: 10; y: 10
            width: parent.width - 20
            spacing: 8
            Item {
                width: parent.width
                height: 32
                KitIcon { id: icon; name: "cloud_upload"; width: 20; height: 20; color: strip.warn; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "pending-sync-title"
                    anchors.left: icon.right; anchors.leftMargin: 8
                    anchors.right: details.left; anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    text: strip.model ? strip.model.title : ""
                    color: strip.c.title
                    font.family: "Cairo"; font.pixelSize: 14; font.bold: true
                }
                Rectangle {
                    id: details
                    objectName: "pending-sync-details"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: 32
                    width: detailsText.implicitWidth + 20
                    radius: 8
                    color: "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: detailsText.text
                    Text {
                        id: detailsText
                        anchors.centerIn: parent
                        text: strip.model ? strip.model.detailsLabel : ""
                        color: strip.warn
                        font.family: "Cairo"; font.pixelSize: 13; font.bold: true
                    }
                    MouseArea { anchors.fill: parent; onClicked: strip.model.openSheet(strip) }
                }
            }
            ListView {
                id: cards
                objectName: "pending-sync-cards"
                width: parent.width
                height: strip.rowHeight
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: strip.model ? strip.model.cards : null
                delegate: Rectangle {
                    id: card
                    required property string clientOrderId
                    required property string slipText
                    required property string clockText
                    required property string details
                    required property string statusLabel
                    required property string statusTone
                    objectName: "pending-sync-card-" + clientOrderId
                    width: 190
                    height: cards.height
                    radius: 10
                    color: strip.c.field
                    border.color: strip.c.border
                    Column {
                        x: 10; y: 7
                        width: parent.width - 20
                        spacing: 2
                        Item {
                            width: parent.width
                            height: slip.implicitHeight
                            LayoutMirroring.enabled: false
                            Text {
                                id: slip
                                anchors.left: parent.left
                                anchors.right: clock.left; anchors.rightMargin: 6
                                elide: Text.ElideRight
                                text: card.slipText
                                color: strip.c.title
                                font.family: "Inter"; font.pixelSize: 12; font.bold: true
                            }
                            Text {
                                id: clock
                                anchors.right: parent.right
                                text: card.clockText
                                color: strip.c.body
                                font.family: "Inter"; font.pixelSize: 12
                            }
                        }
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                            text: card.details
                            color: strip.c.body
                            font.family: "Cairo"; font.pixelSize: 11
                        }
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                            text: card.statusLabel
                            color: card.statusTone === "info" ? ColorManager.infoInk : VoDialogKit.tone(card.statusTone)
                            font.family: "Cairo"; font.pixelSize: 11; font.weight: Font.DemiBold
                        }
                    }
                    MouseArea { anchors.fill: parent; onClicked: strip.model.openSheet(strip) }
                }
            }
        }
    }
}
