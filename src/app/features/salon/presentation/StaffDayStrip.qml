import QtQuick
import Velmora

// The day at a glance above the columns: a row per staff member, a block
// per appointment on today's hour grid, a mark at the current time. The
// strip's model gives every x already mirrored for right to left; a tap on
// a block opens its ticket.
Rectangle {
    id: strip
    property var model: null
    objectName: "salon.dayStrip"
    visible: strip.model !== null && !strip.model.empty
    height: visible ? strip.model.timelineHeight + 2 : 0
    radius: 12
    color: AppTokens.surface
    border.width: 1
    border.color: "#E2E8F0"
    clip: true

    Column {
        id: names
        anchors { left: parent.left; top: parent.top; margins: 1 }
        width: 120
        Text {
            width: parent.width
            height: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: Tr.t("booking.salon.strip_today")
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
        }
        Repeater {
            model: strip.model ? strip.model.rows : null
            delegate: Item {
                required property string staffId
                required property string name
                width: names.width
                height: 50
                Rectangle { width: parent.width; height: 1; color: "#F1F5F9" }
                Text {
                    objectName: "salon.strip.row." + staffId
                    anchors { left: parent.left; right: parent.right; leftMargin: 10; rightMargin: 6; verticalCenter: parent.verticalCenter }
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: name
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold
                }
            }
        }
    }

    Flickable {
        id: timeline
        objectName: "salon.dayStrip.timeline"
        anchors { left: names.right; right: parent.right; top: parent.top; bottom: parent.bottom; margins: 1 }
        contentWidth: strip.model ? strip.model.timelineWidth : 0
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Right to left, the day reads from the right edge.
        function toStart() {
            if (strip.model && strip.model.rightToLeft) contentX = Math.max(0, contentWidth - width)
            else contentX = 0
        }
        onWidthChanged: toStart()
        onContentWidthChanged: toStart()
        Connections {
            target: strip.model
            ignoreUnknownSignals: true
            function onRightToLeftChanged() { timeline.toStart() }
        }

        Item {
            width: timeline.contentWidth
            height: strip.model ? strip.model.timelineHeight : 0
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Repeater {
                model: strip.model ? strip.model.lines : null
                delegate: Rectangle {
                    required property int lineX
                    x: lineX
                    width: 1
                    height: parent.height
                    color: "#F1F5F9"
                }
            }
            Repeater {
                model: strip.model ? strip.model.labels : null
                delegate: Text {
                    required property int labelX
                    required property string label
                    x: labelX
                    y: 6
                    width: 112
                    horizontalAlignment: strip.model && strip.model.rightToLeft ? Text.AlignRight : Text.AlignLeft
                    text: label
                    color: "#64748B"
                    font.family: "Cairo"; font.pixelSize: 12
                }
            }
            Repeater {
                model: strip.model ? strip.model.blocks : null
                delegate: Item {
                    id: block
                    required property string apptId
                    required property int blockX
                    required property int blockY
                    required property int blockWidth
                    required property string tint
                    required property string text
                    required property string startText
                    readonly property color shade: tint !== "" ? tint : AppTokens.brand
                    readonly property bool rtl: strip.model && strip.model.rightToLeft
                    x: blockX
                    y: blockY
                    width: blockWidth
                    height: 38
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: Qt.rgba(block.shade.r, block.shade.g, block.shade.b, 0.14)
                        clip: true
                        Rectangle {
                            width: 4
                            height: parent.height
                            x: block.rtl ? parent.width - 4 : 0
                            color: block.shade
                        }
                    }
                    // A short block shows less rather than shrink its
                    // text past reading: the start and the client, else
                    // the start alone, else only its colour.
                    TextMetrics {
                        id: whole
                        font: blockText.font
                        text: block.text
                    }
                    TextMetrics {
                        id: start
                        font: blockText.font
                        text: block.startText
                    }
                    Text {
                        id: blockText
                        objectName: "salon.strip.text." + block.apptId
                        anchors { fill: parent; leftMargin: 6; rightMargin: 6 }
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: block.rtl ? Text.AlignRight : Text.AlignLeft
                        text: whole.advanceWidth <= width ? block.text
                            : start.advanceWidth <= width ? block.startText : ""
                        color: block.shade
                        font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Bold
                    }
                    MouseArea {
                        objectName: "salon.strip." + block.apptId
                        anchors.fill: parent
                        onClicked: strip.model.open(block.apptId)
                    }
                }
            }
            Rectangle {
                objectName: "salon.dayStrip.now"
                visible: strip.model !== null && strip.model.nowX >= 0
                x: strip.model ? strip.model.nowX : 0
                width: 2
                height: parent.height
                color: AppTokens.accent
            }
        }
    }
}
