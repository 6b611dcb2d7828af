import QtQuick
import Velmora

// One table's card: a bar in the status colour along the start side, the
// name with the kitchen chip, the seats and zone, and at the bottom either
// the status word or, for a busy table, its minutes, paid chip and total.
// It shows the roles of its own row only, so a refresh repaints just the
// cards whose table changed.
Rectangle {
    id: card
    required property string tableId
    required property string name
    required property string status
    required property string statusWord
    required property string subtitle
    required property string chef
    required property string chefWord
    required property string chefTip
    required property string minutes
    required property bool minutesWarn
    required property string paid
    required property string paidWord
    required property string paidTip
    required property bool hasTotal
    required property string total
    required property string currency
    required property string semantics
    property bool compact: false
    signal tapped(string tableId)
    signal longPressed(string tableId)

    objectName: "table-card-" + tableId
    readonly property bool dark: ColorManager.isDark
    readonly property color statusColor: status === "available" ? AppTokens.success
                                       : status === "reserved" ? (dark ? "#93C5FD" : "#1D4ED8")
                                       : AppTokens.ink
    radius: 14
    color: AppTokens.surface
    border.color: AppTokens.border
    border.width: 1
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: semantics

    Rectangle {
        width: 5
        anchors { top: parent.top; bottom: parent.bottom; left: Tr.isRtl ? undefined : parent.left; right: Tr.isRtl ? parent.right : undefined }
        color: card.statusColor
    }

    Column {
        anchors { fill: parent; leftMargin: 16; rightMargin: 14; topMargin: 12; bottomMargin: 12 }
        spacing: 6
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Row {
            width: parent.width
            spacing: 6
            Text {
                objectName: "table-card-name-" + card.tableId
                width: parent.width - (chefPill.visible ? chefPill.width + 6 : 0)
                text: card.name
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: card.compact ? 18 : 22; font.weight: Font.Black
                fontSizeMode: Text.HorizontalFit; minimumPixelSize: 10
                elide: Text.ElideNone
                horizontalAlignment: Text.AlignLeft
            }
            // Busy tables only: made for the cards that show it.
            Loader {
                id: chefPill
                active: card.chef !== ""
                visible: active
                sourceComponent: Rectangle {
                    objectName: "table-card-chef-" + card.tableId
                    height: 24; radius: 12
                    width: chefText.implicitWidth + 16
                    readonly property color tone: card.chef === "held" ? AppTokens.warning : AppTokens.success
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.14)
                    Text {
                        id: chefText
                        anchors.centerIn: parent
                        text: card.chefWord
                        color: parent.tone
                        font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Bold
                    }
                }
            }
        }
        Text {
            objectName: "table-card-subtitle-" + card.tableId
            visible: card.subtitle !== ""
            width: parent.width
            text: card.subtitle
            color: AppTokens.inkMuted
            font.family: "Cairo"; font.pixelSize: 13
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }

    Item {
        id: bottom
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 14; bottomMargin: 12 }
        height: 30
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Row {
            visible: card.status !== "occupied"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            spacing: 6
            Rectangle { width: 10; height: 10; radius: 5; color: card.statusColor; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "table-card-state-" + card.tableId
                text: card.statusWord
                color: card.statusColor
                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
            }
        }
        // The minutes, the paid chip and the total: busy tables only, made
        // for the cards that show them.
        Loader {
            anchors.fill: parent
            active: card.status === "occupied"
            sourceComponent: Item {
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    spacing: 6
                    Rectangle {
                        objectName: "table-card-minutes-" + card.tableId
                        visible: card.minutes !== ""
                        height: 24; radius: 12; width: minutesText.implicitWidth + 14
                        readonly property color tone: card.minutesWarn ? AppTokens.warning : AppTokens.inkMuted
                        color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                        Text {
                            id: minutesText
                            anchors.centerIn: parent
                            text: card.minutes
                            color: parent.tone
                            font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Bold
                        }
                    }
                    Rectangle {
                        objectName: "table-card-paid-" + card.tableId
                        visible: card.paid !== ""
                        readonly property bool narrow: bottom.width < 280
                        height: 24; radius: 12; width: narrow ? 24 : paidText.implicitWidth + 14
                        readonly property color tone: card.paid === "paid" ? AppTokens.success : AppTokens.warning
                        color: Qt.rgba(tone.r, tone.g, tone.b, 0.14)
                        Accessible.name: card.paidWord
                        Text {
                            id: paidText
                            anchors.centerIn: parent
                            text: parent.narrow ? "✓" : card.paidWord
                            color: parent.tone
                            font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Bold
                        }
                    }
                }
                Text {
                    objectName: "table-card-total-" + card.tableId
                    visible: card.hasTotal
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width * 0.6)
                    textFormat: Text.StyledText
                    text: card.total + " <font size=\"2\" color=\"" + AppTokens.inkMuted + "\">" + card.currency + "</font>"
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: card.compact ? 16 : 20; font.weight: Font.Black
                    fontSizeMode: Text.HorizontalFit; minimumPixelSize: 9
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: card.tapped(card.tableId)
        onPressAndHold: card.longPressed(card.tableId)
    }
    // The table's actions, as a long press opens them.
    Rectangle {
        objectName: "table-card-more-" + card.tableId
        visible: !card.compact
        anchors { top: parent.top; topMargin: 4; right: Tr.isRtl ? undefined : parent.right; left: Tr.isRtl ? parent.left : undefined }
        width: 36; height: 36; radius: 18
        color: moreArea.pressed ? AppTokens.border : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("floor.more")
        Text { anchors.centerIn: parent; text: "⋮"; color: AppTokens.inkMuted; font.pixelSize: 20; font.weight: Font.Bold }
        MouseArea { id: moreArea; anchors.fill: parent; onClicked: card.longPressed(card.tableId) }
    }
}
