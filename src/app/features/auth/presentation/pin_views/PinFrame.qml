import QtQuick
import QtQuick.Controls
import Velmora

// The frame of the PIN, password and branch views: the title bar (with an
// optional back control) over a scrolling, centred column of at most
// `contentWidth` on the canvas colour.
Rectangle {
    id: frame
    property string title
    property real contentWidth: 440
    property bool backVisible: false
    property string backKey: "frame.back"
    default property alias content: column.data
    signal back()

    color: AppTokens.canvas

    Rectangle {
        id: bar
        objectName: "frame.bar"
        width: parent.width
        height: 56
        color: AppTokens.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppTokens.border }
        Item {
            id: backButton
            objectName: frame.backKey
            visible: frame.backVisible
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.role: Accessible.Button
            Accessible.name: Tr.t("auth.back")
            KitIcon {
                anchors.centerIn: parent
                width: 24; height: 24
                name: "arrow_back"
                mirrored: I18n.isRtl
                color: AppTokens.ink
            }
            MouseArea { anchors.fill: parent; onClicked: frame.back() }
        }
        Text {
            objectName: "frame.title"
            anchors.centerIn: parent
            width: parent.width - 2 * 64
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: frame.title
            color: AppTokens.ink
            font.family: Typography.titleMd.font.family
            font.pixelSize: 20
            font.weight: Font.Bold
        }
    }

    Flickable {
        id: flick
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: column
            y: Math.max(24, (flick.height - implicitHeight) / 2)
            x: (flick.width - width) / 2
            width: Math.min(frame.contentWidth, flick.width - 48)
            spacing: 12
        }
    }
}
