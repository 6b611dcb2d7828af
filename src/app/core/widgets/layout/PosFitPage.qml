import QtQuick
import Velmora.Core

// A back-office page: a 68 high header (back, icon tile, title, subtitle,
// actions) over a body inside the inset.
Rectangle {
    id: page
    property string title
    property string icon: "info"
    property string subtitle
    property alias adornment: adornHolder.data
    property alias actions: actionRow.data
    default property alias body: bodyHolder.data
    property var bodyInset: ({left: 16, top: 4, right: 16, bottom: 16})
    property bool canPop: false
    signal backRequested()
    readonly property var c: VoDialogKit.colors

    color: ColorManager.isBlack ? "black" : (ColorManager.isDark ? "#0E1424" : "#F3F6FA")

    Item {
        id: header
        width: parent.width
        height: 68
        Row {
            anchors.fill: parent
            anchors.leftMargin: 12; anchors.rightMargin: 12
            spacing: 10
            Item {
                objectName: "posFitPage.back"
                visible: page.canPop
                width: 48; height: 48
                anchors.verticalCenter: parent.verticalCenter
                KitIcon { anchors.centerIn: parent; width: 24; height: 24; name: "arrow_back"; mirrored: I18n.isRtl; color: page.c.title }
                MouseArea { anchors.fill: parent; onClicked: page.backRequested() }
            }
            Rectangle {
                width: 40; height: 40; radius: 12
                anchors.verticalCenter: parent.verticalCenter
                readonly property color n: VoDialogKit.tone("neutral")
                color: Qt.rgba(n.r, n.g, n.b, 0.10)
                KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: page.icon; color: parent.n }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - 24 - 50 - (page.canPop ? 58 : 0) - actionRow.width - 20
                // A column sets its children at its left edge in every
                // language: the title keeps to the reading side by anchor.
                Item {
                    width: parent.width
                    height: titleRow.height
                    Row {
                        id: titleRow
                        anchors.left: parent.left
                        spacing: 6
                        Text {
                            text: page.title
                            elide: Text.ElideRight
                            color: page.c.title
                            font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.ExtraBold
                        }
                        Item { id: adornHolder; width: childrenRect.width; height: childrenRect.height; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                Text {
                    visible: page.subtitle.length > 0
                    width: parent.width
                    text: page.subtitle
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: page.c.body
                    font.family: "Cairo"; font.pixelSize: 13
                }
            }
            Row { id: actionRow; spacing: 8; anchors.verticalCenter: parent.verticalCenter }
        }
    }
    Item {
        id: bodyHolder
        anchors.top: header.bottom
        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        anchors.leftMargin: page.bodyInset.left; anchors.topMargin: page.bodyInset.top
        anchors.rightMargin: page.bodyInset.right; anchors.bottomMargin: page.bodyInset.bottom
    }
}
