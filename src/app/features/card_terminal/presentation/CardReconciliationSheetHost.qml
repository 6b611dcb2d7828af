import QtQuick
import QtQuick.Controls
import Velmora

// The card reconciliation sheet of a shift close (CardReconciliationSheet)
// over every page, full screen while it is shown. A tap outside, the back
// gesture and the back key do nothing: it ends only through its close
// button or its main button.
Item {
    id: host
    anchors.fill: parent
    readonly property QtObject sheet: CardReconciliationSheet
    readonly property bool shown: sheet !== null && sheet.shown
    visible: shown
    z: 50

    Rectangle {
        id: page
        objectName: "card-reconciliation"
        anchors.fill: parent
        visible: host.shown
        readonly property var colors: VoDialogKit.colors
        readonly property var t: host.sheet ? host.sheet.texts : ({})
        readonly property color red: colors.dark ? "#FCA5A5" : "#B91C1C"
        readonly property color green: colors.dark ? "#6EE7B7" : "#047857"
        readonly property bool busy: host.sheet !== null && host.sheet.busy
        color: colors.surface
        focus: host.shown
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        Keys.onPressed: function(event) { event.accepted = true }
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: function(w) { w.accepted = true } }

        function toneColor(tone) { return tone === "red" ? page.red : tone === "green" ? page.green : page.colors.border }
        // A chip's or a status's leading 🔴 or 🟢 is drawn as a dot of its
        // colour beside the words: a till without a colour emoji face would
        // show an empty box.
        function markOf(t) { return t.startsWith("\uD83D\uDD34") ? page.red : t.startsWith("\uD83D\uDFE2") ? page.green : "" }
        function unmarked(t) { return markOf(t) !== "" ? t.substring(2).replace(/^ +/, "") : t }

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: 16
            contentWidth: width
            contentHeight: body.implicitHeight
            clip: true
            Column {
                id: body
                width: scroller.width
                spacing: 12
                Row {
                    width: parent.width
                    height: 44
                    spacing: 10
                    KitIcon { width: 26; height: 26; anchors.verticalCenter: parent.verticalCenter; name: "receipt"; color: page.colors.title }
                    Text {
                        objectName: "card-reconciliation-title"
                        width: parent.width - 26 - back.width - 20
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.t.title || ""
                        color: page.colors.title
                        font.family: "Cairo"; font.pixelSize: 20; font.bold: true
                        elide: Text.ElideRight
                    }
                    Button {
                        id: back
                        objectName: "card-reconciliation-back"
                        width: 44
                        anchors.verticalCenter: parent.verticalCenter
                        text: "✕"
                        enabled: !page.busy
                        ToolTip.text: page.t.back || ""
                        ToolTip.visible: hovered
                        onClicked: host.sheet.back()
                    }
                }
                Text {
                    objectName: "card-reconciliation-window"
                    width: parent.width
                    horizontalAlignment: I18n.isRtl ? Text.AlignRight : Text.AlignLeft
                    text: "\u2066" + (page.t.window || "") + "\u2069"
                    color: page.colors.body
                    font.family: "Cairo"; font.pixelSize: 15
                }
                SimulatorStrip { width: parent.width; compact: true }
                Column {
                    visible: host.sheet !== null && !host.sheet.ready
                    width: parent.width
                    spacing: 8
                    BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
                    Text {
                        objectName: "card-reconciliation-fetching"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: page.t.fetching || ""
                        color: page.colors.body
                        font.family: "Cairo"; font.pixelSize: 16
                    }
                }
                Flow {
                    visible: host.sheet !== null && host.sheet.ready
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: host.sheet ? host.sheet.chips : null
                        delegate: Rectangle {
                            required property string key
                            required property string text
                            required property string tone
                            readonly property color ink: page.toneColor(tone)
                            readonly property string mark: page.markOf(text)
                            objectName: "card-reconciliation-chip-" + key
                            width: chipRow.implicitWidth + 24
                            height: chipText.implicitHeight + 12
                            radius: height / 2
                            color: Qt.rgba(ink.r, ink.g, ink.b, 0.1)
                            border.width: 1
                            border.color: Qt.rgba(ink.r, ink.g, ink.b, 0.55)
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 6
                                Rectangle {
                                    visible: parent.parent.mark !== ""
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 10; height: 10; radius: 5
                                    color: parent.parent.mark !== "" ? parent.parent.mark : "transparent"
                                }
                                Text {
                                    id: chipText
                                    text: page.unmarked(parent.parent.text)
                                    color: page.colors.title
                                    font.family: "Cairo"; font.pixelSize: 14; font.bold: true
                                }
                            }
                        }
                    }
                }
                Row {
                    visible: host.sheet !== null && host.sheet.ready
                    width: parent.width
                    spacing: 12
                    Button {
                        id: retry
                        objectName: "card-reconciliation-retry"
                        visible: host.sheet !== null && !host.sheet.reachable
                        width: visible ? (parent.width - parent.spacing) / 2 : 0
                        height: 48
                        flat: true
                        enabled: !page.busy
                        text: page.t.retry || ""
                        font.family: "Cairo"; font.pixelSize: 16; font.bold: true
                        onClicked: host.sheet.tryAgain()
                    }
                    Button {
                        objectName: "card-reconciliation-main"
                        width: host.sheet !== null && !host.sheet.reachable ? (parent.width - parent.spacing) / 2 : parent.width
                        height: 48
                        highlighted: true
                        enabled: !page.busy
                        text: page.t.main || ""
                        font.family: "Cairo"; font.pixelSize: 16; font.bold: true
                        onClicked: host.sheet.continueClose()
                    }
                }
                Text {
                    objectName: "card-reconciliation-empty"
                    visible: host.sheet !== null && host.sheet.ready && host.sheet.rows.count === 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: page.t.empty || ""
                    color: page.colors.body
                    font.family: "Cairo"; font.pixelSize: 16
                }
                Rectangle {
                    visible: host.sheet !== null && host.sheet.ready && host.sheet.rows.count > 0
                    width: parent.width
                    height: table.implicitHeight + 2
                    radius: 10
                    color: "transparent"
                    border.width: 1
                    border.color: page.colors.border
                    Column {
                        id: table
                        x: 1; y: 1
                        width: parent.width - 2
                        readonly property var weights: [4, 2, 3, 2, 3, 4]
                        readonly property real unit: width / 18
                        Row {
                            Repeater {
                                model: ["status", "type", "amount", "time", "card", "rrn"]
                                delegate: Text {
                                    required property string modelData
                                    required property int index
                                    width: table.unit * table.weights[index]
                                    topPadding: 9; bottomPadding: 9
                                    leftPadding: 8; rightPadding: 8
                                    text: page.t[modelData] || ""
                                    color: page.colors.title
                                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                    font.family: "Cairo"; font.pixelSize: 14; font.bold: true
                                }
                            }
                        }
                        Repeater {
                            model: host.sheet ? host.sheet.rows : null
                            delegate: Rectangle {
                                id: line
                                required property int index
                                required property string status
                                required property string type
                                required property string amount
                                required property string time
                                required property string card
                                required property string rrn
                                required property bool red
                                objectName: "card-reconciliation-row-" + index
                                width: table.width
                                // A cell too long for its column (a long
                                // card name in a narrow window) wraps, and
                                // its row grows with it.
                                height: Math.max(40, cells.height)
                                color: red ? Qt.rgba(page.red.r, page.red.g, page.red.b, 0.06) : "transparent"
                                Rectangle { width: parent.width; height: 1; color: page.colors.border }
                                Row {
                                    id: cells
                                    width: parent.width
                                    anchors.verticalCenter: parent.verticalCenter
                                    Repeater {
                                        model: [line.status, line.type, "\u2066" + line.amount + "\u2069", "\u2066" + line.time + "\u2069",
                                                "\u2066" + line.card + "\u2069", "\u2066" + line.rrn + "\u2069"]
                                        delegate: Text {
                                            required property string modelData
                                            required property int index
                                            objectName: "card-reconciliation-cell-" + index
                                            width: table.unit * table.weights[index]
                                            topPadding: 10; bottomPadding: 10
                                            readonly property string mark: index === 0 ? page.markOf(modelData) : ""
                                            // Room for the status's dot on the reading side.
                                            leftPadding: mark !== "" && !I18n.isRtl ? 26 : 8
                                            rightPadding: mark !== "" && I18n.isRtl ? 26 : 8
                                            text: index === 0 ? page.unmarked(modelData) : modelData
                                            color: page.colors.title
                                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                            font.family: "Cairo"; font.pixelSize: 14; font.bold: index === 0
                                            Rectangle {
                                                visible: parent.mark !== ""
                                                anchors.left: parent.left
                                                anchors.leftMargin: 8
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 10; height: 10; radius: 5
                                                color: parent.mark !== "" ? parent.mark : "transparent"
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
