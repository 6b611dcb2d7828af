import QtQuick
import QtQuick.Controls
import Velmora.Core

// The one dialog card: a tone-coloured icon circle, title, optional message
// and body, up to two large buttons and a close button. Also the content of
// a bottom sheet (asSheet).
Rectangle {
    id: card
    property string title
    property string icon: "info"
    property string tone: "neutral"
    property string message
    default property alias body: bodyHolder.data
    property string primaryLabel
    property bool busy: false
    property string secondaryLabel
    property bool closeButton: true
    property bool asSheet: false
    property real maxWidth: 520
    property string primaryKey: "voDialog.primary"
    // False greys the primary button out (a typed confirmation not yet right).
    property bool primaryEnabled: true
    property real keyboardInset: 0
    // The body scrolls past this; a dialog whose body must show whole (a PIN
    // keypad) raises it to the room its window leaves (see chromeHeight).
    property real bodyMaxHeight: 520
    // The card's height besides its body: paddings, header and buttons.
    readonly property real chromeHeight: column.topPadding + column.bottomPadding + header.height
                                         + (card.hasBody ? 20 : 0) + (buttons.visible ? 24 + buttons.height : 0)
    signal primaryClicked()
    signal secondaryClicked()
    signal closeClicked()

    readonly property var c: VoDialogKit.colors
    readonly property color accent: { card.c; return VoDialogKit.tone(card.tone) }
    readonly property bool hasBody: bodyHolder.children.length > 0

    objectName: "voDialog"
    implicitWidth: maxWidth
    implicitHeight: column.implicitHeight
    color: c.surface
    radius: asSheet ? 24 : 20
    border.width: c.dark && !asSheet ? 1 : 0
    border.color: c.border

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        leftPadding: 24; rightPadding: 24
        topPadding: card.asSheet ? 12 : 22
        bottomPadding: 24 + (card.asSheet ? card.keyboardInset : 0)
        readonly property real inner: width - leftPadding - rightPadding

        Item {
            visible: card.asSheet
            width: column.inner; height: 19
            Rectangle { width: 44; height: 5; radius: 3; color: card.c.border; anchors.horizontalCenter: parent.horizontalCenter }
        }
        Row {
            id: header
            width: column.inner
            spacing: 14
            Rectangle {
                id: iconCircle
                width: 48; height: 48; radius: 24
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, card.c.dark ? 0.16 : 0.10)
                anchors.verticalCenter: card.message.length ? undefined : parent.verticalCenter
                KitIcon { anchors.centerIn: parent; width: 26; height: 26; name: card.icon; color: card.accent }
            }
            Column {
                width: header.width - iconCircle.width - header.spacing - (closeBtn.visible ? closeBtn.width + header.spacing : 0)
                topPadding: card.message.length ? 2 : 0
                spacing: 4
                anchors.verticalCenter: card.message.length ? undefined : parent.verticalCenter
                Text {
                    objectName: "voDialog.title"
                    width: parent.width
                    text: card.title
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: card.c.title
                    font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
                    // Line pitch as a share of the font's size: Cairo's own
                    // line is near twice its size, so a proportional height
                    // would spread the lines apart.
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(font.pixelSize * 1.3)
                }
                Text {
                    objectName: "voDialog.message"
                    width: parent.width
                    visible: card.message.length > 0
                    text: card.message
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: card.c.body
                    font.family: "Cairo"; font.pixelSize: 15
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(font.pixelSize * 1.45)
                }
            }
            Item {
                id: closeBtn
                objectName: "voDialog.close"
                visible: card.closeButton
                width: 48; height: 48
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("voDialog.close")
                ToolTip.text: Tr.t("voDialog.close")
                KitIcon { anchors.centerIn: parent; width: 24; height: 24; name: "close"; color: card.c.body }
                MouseArea { anchors.fill: parent; onClicked: card.closeClicked() }
            }
        }
        Item { width: 1; height: card.hasBody ? 20 : 0 }
        Flickable {
            id: bodyScroll
            visible: card.hasBody
            width: column.inner
            height: Math.min(bodyHolder.childrenRect.height, card.bodyMaxHeight)
            contentHeight: bodyHolder.childrenRect.height
            clip: true
            interactive: contentHeight > height
            Item { id: bodyHolder; width: bodyScroll.width; height: childrenRect.height }
        }
        Item { width: 1; height: buttons.visible ? 24 : 0 }
        Row {
            id: buttons
            visible: card.primaryLabel.length > 0 || card.secondaryLabel.length > 0
            width: column.inner
            spacing: 12
            readonly property bool both: card.primaryLabel.length > 0 && card.secondaryLabel.length > 0
            Rectangle {
                id: primary
                objectName: card.primaryKey
                visible: card.primaryLabel.length > 0
                enabled: !card.busy && card.primaryEnabled
                width: buttons.both ? (buttons.width - 12) * 2 / 3 : buttons.width
                height: 60
                radius: 12
                color: enabled ? card.c.button : Qt.rgba(card.c.button.r, card.c.button.g, card.c.button.b, 0.35)
                Accessible.role: Accessible.Button
                Accessible.name: card.primaryLabel
                Text {
                    anchors.centerIn: parent
                    visible: !card.busy
                    width: parent.width - 16
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: card.primaryLabel
                    color: card.c.onButton
                    font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
                }
                BusyIndicator {
                    objectName: "voDialog.spinner"
                    anchors.centerIn: parent
                    visible: card.busy
                    running: card.busy
                    width: 22; height: 22
                }
                MouseArea { anchors.fill: parent; enabled: !card.busy && card.primaryEnabled; onClicked: card.primaryClicked() }
            }
            Rectangle {
                id: secondary
                objectName: "voDialog.secondary"
                visible: card.secondaryLabel.length > 0
                enabled: !card.busy
                width: buttons.both ? (buttons.width - 12) / 3 : buttons.width
                height: 60
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: card.c.border
                opacity: enabled ? 1 : 0.6
                Accessible.role: Accessible.Button
                Accessible.name: card.secondaryLabel
                Text {
                    anchors.centerIn: parent
                    width: parent.width - 12
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: card.secondaryLabel
                    color: card.c.title
                    font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.DemiBold
                }
                MouseArea { anchors.fill: parent; enabled: !card.busy; onClicked: card.secondaryClicked() }
            }
        }
    }
}
