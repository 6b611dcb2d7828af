import QtQuick
import QtQuick.Controls
import Velmora

// The attention panel atop the card pay page (TerminalAttention): the
// compact demo strip, then one row per card charge that needs the cashier,
// each in its tone's colour on a light tint with a border of it and its
// button at the end. Nothing while no terminal is configured.
Column {
    id: panel
    objectName: "card-attention"
    spacing: 8
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true
    readonly property QtObject model: TerminalAttention
    visible: model !== null && model.active
    Component.onCompleted: if (model) model.viewShown()
    Component.onDestruction: if (model) model.viewGone()

    SimulatorStrip { width: panel.width; compact: true; visible: panel.visible }
    Repeater {
        model: panel.model ? panel.model.rows : null
        delegate: Rectangle {
            id: row
            required property int index
            required property string kind
            required property string tone
            required property string icon
            required property string text
            required property string actionLabel
            readonly property color ink: { VoDialogKit.colors; return VoDialogKit.tone(row.tone) }
            objectName: "card-attention-" + kind + "-" + index
            width: panel.width
            height: Math.max(label.implicitHeight, button.visible ? button.implicitHeight : 0) + 20
            radius: 12
            color: Qt.rgba(ink.r, ink.g, ink.b, 0.1)
            border.width: 1
            border.color: ink
            KitIcon {
                id: mark
                anchors.left: parent.left
                anchors.leftMargin: 12
                width: 20; height: 20
                anchors.verticalCenter: parent.verticalCenter
                name: row.icon
                color: row.ink
            }
            Text {
                id: label
                objectName: "card-attention-text-" + row.index
                anchors.left: mark.right
                anchors.leftMargin: 8
                anchors.right: button.visible ? button.left : parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.text
                color: row.ink
                wrapMode: Text.WordWrap
                font.family: "Cairo"; font.pixelSize: 15; font.bold: true
            }
            Button {
                id: button
                objectName: "card-attention-action-" + row.index
                visible: row.actionLabel.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: row.actionLabel
                font.family: "Cairo"; font.pixelSize: 14; font.bold: true
                onClicked: panel.model.act(row.index)
            }
        }
    }
}
