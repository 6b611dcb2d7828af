import QtQuick
import QtQuick.Controls
import Velmora

// Which barcode layout the store's label scales print, for all its tills:
// the layouts the back end offers, switched by the store owner after a
// warning. It takes no room in a store that does not weigh.
Column {
    id: card
    objectName: "scaleLabel.card"
    readonly property alias state: st
    readonly property var c: VoDialogKit.colors
    readonly property var tx: st.texts
    visible: st.shown
    spacing: 8

    ScaleLabelFormatState {
        id: st
        ports: ScaleSettingsPorts
    }

    Item {
        width: parent.width; height: 28
        Text {
            anchors.left: parent.left
            anchors.right: info.left
            anchors.verticalCenter: parent.verticalCenter
            text: card.tx.title
            color: card.c.title
            font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Black
            elide: Text.ElideRight; maximumLineCount: 1
        }
        Item {
            id: info
            objectName: "scaleLabel.info"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 28; height: 28
            Accessible.role: Accessible.Button
            Accessible.name: card.tx.info
            KitIcon { anchors.centerIn: parent; width: 20; height: 20; name: "info"; color: VoDialogKit.tone("neutral") }
            MouseArea { anchors.fill: parent; onClicked: tip.open() }
            ToolTip {
                id: tip
                text: card.tx.info
                timeout: 8000
                width: Math.min(implicitWidth, 320)
                contentItem: Text { text: tip.text; wrapMode: Text.WordWrap; color: "white"; font.family: "Cairo"; font.pixelSize: 13 }
            }
        }
    }

    Row {
        visible: st.loading
        spacing: 8
        BusyIndicator { width: 20; height: 20; running: parent.visible }
        Text {
            objectName: "scaleLabel.loading"
            anchors.verticalCenter: parent.verticalCenter
            text: card.tx.loading
            color: card.c.body
            font.family: "Cairo"; font.pixelSize: 13
        }
    }

    Row {
        visible: !st.loading && st.loadFailed
        spacing: 8
        Text {
            objectName: "scaleLabel.loadFailed"
            anchors.verticalCenter: parent.verticalCenter
            text: card.tx.loadFailed
            color: card.c.dark ? "#FCD34D" : "#B45309"
            font.family: "Cairo"; font.pixelSize: 13
        }
        PosSecondaryButton {
            objectName: "scaleLabel.retry"
            label: card.tx.retry
            onClicked: st.load()
        }
    }

    Flickable {
        objectName: "scaleLabel.chips"
        visible: !st.loading && !st.loadFailed
        width: parent.width
        height: 44
        contentWidth: Math.max(chipRow.width, width)
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        // Right to left the row starts at its right end: the first chip
        // shows, the rest lie to its left.
        function toStart() { contentX = I18n.isRtl ? Math.max(0, contentWidth - width) : 0 }
        onContentWidthChanged: toStart()
        onWidthChanged: toStart()
        opacity: st.canEdit ? 1 : 0.6
        Row {
            id: chipRow
            anchors.left: parent.left
            spacing: 8
            Repeater {
                model: st.chips
                PosFilterChip {
                    required property string key
                    required property string chipLabel
                    required property bool chipSelected
                    required property bool custom
                    objectName: "scaleLabel.chip." + key
                    label: chipLabel
                    selected: chipSelected
                    // Only the owner switches, one save at a time; the row
                    // still scrolls for everyone.
                    onClicked: if (!custom && st.canEdit && !st.saving) st.choose(key, card)
                }
            }
        }
    }

    Text {
        objectName: "scaleLabel.example"
        visible: !st.loading && !st.loadFailed && st.example !== ""
        width: parent.width
        text: st.example
        color: card.c.body
        font.family: "Inter"; font.pixelSize: 12; font.letterSpacing: 1
        LayoutMirroring.enabled: false
        horizontalAlignment: st.arabic ? Text.AlignRight : Text.AlignLeft
    }
    Text {
        objectName: "scaleLabel.ownerOnly"
        visible: !st.loading && !st.loadFailed && !st.canEdit
        width: parent.width
        text: card.tx.ownerOnly
        color: card.c.body
        font.family: "Cairo"; font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    ProgressBar { visible: st.saving; width: parent.width; indeterminate: true }
}
