import QtQuick
import QtQuick.Controls
import Velmora

// The card terminal sheet of a charge (CardChargeSheet) over every page,
// full screen while it is shown. A tap outside, the back gesture and the
// back key do nothing: it ends only through its own buttons.
Item {
    id: host
    anchors.fill: parent
    readonly property QtObject sheet: CardChargeSheet
    readonly property bool shown: sheet !== null && sheet.shown
    visible: shown
    z: 50

    Rectangle {
        id: page
        objectName: "card-terminal"
        anchors.fill: parent
        visible: host.shown
        readonly property var colors: VoDialogKit.colors
        readonly property var v: host.sheet ? host.sheet.view : ({})
        color: colors.surface
        focus: host.shown
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        Keys.onPressed: function(event) { event.accepted = true }
        Keys.onBackPressed: function(event) { event.accepted = true }
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: function(w) { w.accepted = true } }

        Row {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            height: 44
            spacing: 10
            KitIcon { width: 26; height: 26; anchors.verticalCenter: parent.verticalCenter; name: "point_of_sale"; color: page.colors.title }
            Text {
                objectName: "card-terminal-title"
                width: header.width - 26 - closeButton.width - 20
                anchors.verticalCenter: parent.verticalCenter
                text: page.v.title || ""
                color: page.colors.title
                font.family: "Cairo"; font.pixelSize: 20; font.bold: true
                elide: Text.ElideRight
            }
            Button {
                id: closeButton
                objectName: "card-terminal-close"
                visible: page.v.closeShown === true
                width: visible ? 44 : 0
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                ToolTip.text: page.v.closeTip || ""
                ToolTip.visible: hovered
                onClicked: host.sheet.close()
            }
        }
        SimulatorStrip {
            id: strip
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            visible: page.v.demo === true
            height: visible ? implicitHeight : 0
        }
        Flickable {
            id: scroller
            anchors.top: strip.bottom
            anchors.topMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentWidth: width
            contentHeight: body.implicitHeight + 32
            clip: true
            Column {
                id: body
                width: Math.min(560, scroller.width - 32)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14
                readonly property string phase: host.sheet ? host.sheet.phase : ""
                readonly property color toneInk: page.v.tone ? VoDialogKit.tone(page.v.tone) : page.colors.title

                Text {
                    objectName: "card-terminal-amount"
                    visible: body.phase === "starting" || body.phase === "waiting"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "\u2066" + (page.v.amount || "") + "\u2069"
                    color: page.colors.title
                    font.family: "Cairo"; font.pixelSize: 40; font.bold: true
                }
                KitIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 64; height: 64
                    name: page.v.icon || "credit_card"
                    color: body.toneInk
                }
                Text {
                    objectName: "card-terminal-heading"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: page.v.heading || ""
                    color: page.colors.title
                    font.family: "Cairo"; font.pixelSize: 24; font.bold: true
                }
                Text {
                    objectName: "card-terminal-approved-amount"
                    visible: body.phase === "approved"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "\u2066" + (page.v.amount || "") + "\u2069"
                    color: page.colors.title
                    font.family: "Cairo"; font.pixelSize: 28; font.bold: true
                }
                Text {
                    objectName: "card-terminal-body"
                    visible: text.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: page.v.body || ""
                    color: page.colors.body
                    font.family: "Cairo"; font.pixelSize: 17
                }
                Repeater {
                    model: page.v.details || []
                    delegate: Text {
                        required property string modelData
                        required property int index
                        objectName: "card-terminal-detail-" + index
                        width: body.width
                        horizontalAlignment: Text.AlignHCenter
                        // Composed in the language's direction, each value
                        // in its own order.
                        text: modelData
                        color: page.colors.body
                        font.family: "Cairo"; font.pixelSize: 16
                    }
                }
                ProgressBar {
                    visible: body.phase === "starting" || body.phase === "waiting"
                    width: parent.width
                    // Its animation runs only while it shows.
                    indeterminate: visible && host.shown
                }
                Row {
                    width: parent.width
                    spacing: 12
                    // Read from the texts: a child's visible reads false while
                    // its row is hidden.
                    readonly property bool hasPrimary: (page.v.primary || "").length > 0
                    readonly property bool hasSecondary: (page.v.secondary || "").length > 0
                    visible: hasPrimary || hasSecondary
                    readonly property int shownCount: (hasPrimary ? 1 : 0) + (hasSecondary ? 1 : 0)
                    Button {
                        id: primary
                        objectName: "card-terminal-primary"
                        visible: parent.hasPrimary
                        width: (parent.width - parent.spacing * (parent.shownCount - 1)) / Math.max(1, parent.shownCount)
                        height: 52
                        highlighted: true
                        enabled: page.v.primaryOn === true
                        text: page.v.primary || ""
                        font.family: "Cairo"; font.pixelSize: 16; font.bold: true
                        onClicked: {
                            if (body.phase === "unknown") host.sheet.checkTerminal()
                            else host.sheet.tryAgain()
                        }
                    }
                    Button {
                        id: secondary
                        objectName: "card-terminal-secondary"
                        visible: parent.hasSecondary
                        width: (parent.width - parent.spacing * (parent.shownCount - 1)) / Math.max(1, parent.shownCount)
                        height: 52
                        flat: true
                        enabled: page.v.secondaryOn === true
                        text: page.v.secondary || ""
                        font.family: "Cairo"; font.pixelSize: 16; font.bold: true
                        onClicked: {
                            if (body.phase === "waiting") host.sheet.customerCancelled()
                            else if (body.phase === "unknown") host.sheet.close()
                            else host.sheet.payCash()
                        }
                    }
                }
            }
        }
    }
}
