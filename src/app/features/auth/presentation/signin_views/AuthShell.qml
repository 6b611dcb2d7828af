import QtQuick
import QtQuick.Controls
import Velmora

// The sign-in frame: the brand panel beside the form from 840 wide, else a
// navy band above it; the form sits in a white card of at most
// contentWidth + 56, centred in a scrolling area.
Rectangle {
    id: shell
    property real contentWidth: 440
    property bool hasBack: false
    default property alias content: holder.data
    signal back()

    readonly property bool twoPanels: width >= 840
    readonly property real panelWidth: Math.max(300, Math.min(520, width * 0.39))
    readonly property bool keyboardShown: Qt.inputMethod.visible && Qt.inputMethod.keyboardRectangle.height > 0
    readonly property real formWidth: holder.width
    readonly property color navy: "#0B2265"

    objectName: "auth.shell"
    color: AppTokens.canvas
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    // The artwork: soft rings over the navy.
    component Artwork: Item {
        objectName: "auth.artwork"
        clip: true
        Repeater {
            model: [ { x: -0.25, y: -0.15, r: 0.9 }, { x: 0.55, y: 0.6, r: 0.8 }, { x: 0.1, y: 0.85, r: 0.45 } ]
            Rectangle {
                required property var modelData
                x: modelData.x * parent.width; y: modelData.y * parent.height
                width: modelData.r * Math.max(parent.width, 300); height: width; radius: width / 2
                color: "transparent"
                border.width: 28
                border.color: Qt.rgba(1, 1, 1, 0.04)
            }
        }
    }

    // Made only on the side that shows it: a ring is sized by its side's
    // width, not its height, and under the software renderer each rounded
    // shape keeps a painted picture of its corners, here the whole circle.
    // The band's three rings, made while the panel beside the form shows,
    // came to 9 MB of pictures for nothing on a 1,194 px screen.
    Component { id: artwork; Artwork {} }

    component BackButton: Item {
        objectName: "auth.back"
        width: 44; height: 44
        Accessible.role: Accessible.Button
        Accessible.name: Tr.t("auth.back")
        ToolTip.visible: backHover.hovered
        ToolTip.text: Tr.t("auth.back")
        HoverHandler { id: backHover }
        Rectangle { anchors.fill: parent; radius: 22; color: Qt.rgba(1, 1, 1, 0.12) }
        SigninIcon {
            anchors.centerIn: parent; width: 24; height: 24; name: "arrow_back"; color: "white"
            transform: Scale { origin.x: 12; xScale: I18n.isRtl ? -1 : 1 }
        }
        MouseArea { anchors.fill: parent; onClicked: shell.back() }
    }

    Rectangle {
        id: brandPanel
        objectName: "auth.brandPanel"
        visible: shell.twoPanels
        anchors.left: parent.left
        width: shell.panelWidth
        height: parent.height
        color: shell.navy
        Loader { anchors.fill: parent; active: shell.twoPanels; sourceComponent: artwork }
        Item {
            anchors.fill: parent
            anchors.margins: 32
            Row {
                id: panelTop
                spacing: 12
                BackButton { visible: shell.hasBack }
                BrandLogo { branding: Branding; width: 140; height: 44; slot: "logo"; surface: "dark" }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 12
                Text {
                    width: parent.width
                    text: Tr.t("auth.appPos")
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: "white"
                    font.family: "Cairo"; font.pixelSize: 30; font.weight: Font.ExtraBold
                }
                Text {
                    width: parent.width
                    text: Tr.t("auth.panelLine")
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.family: "Cairo"; font.pixelSize: 15
                }
                Row {
                    spacing: 8
                    Rectangle { width: 48; height: 3; radius: 1.5; color: ColorManager.verticalColor; anchors.verticalCenter: parent.verticalCenter }
                    Rectangle { width: 9; height: 9; rotation: 45; color: ColorManager.verticalColor; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            AuthLanguageButton { anchors.bottom: parent.bottom; anchors.left: parent.left }
        }
    }

    Rectangle {
        id: band
        objectName: "auth.band"
        visible: !shell.twoPanels
        width: parent.width
        height: shell.twoPanels ? 0 : (shell.keyboardShown ? 72 : 132)
        color: shell.navy
        Behavior on height { NumberAnimation { duration: 200 } }
        Loader { anchors.fill: parent; active: !shell.twoPanels; sourceComponent: artwork }
        Row {
            anchors.left: parent.left; anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            BackButton { visible: shell.hasBack; anchors.verticalCenter: parent.verticalCenter }
            BrandLogo { branding: Branding; width: 124; height: 40; slot: "logo"; surface: "dark"; anchors.verticalCenter: parent.verticalCenter }
        }
        AuthLanguageButton {
            anchors.right: parent.right; anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Item {
        id: formSide
        objectName: "auth.formSide"
        anchors.left: shell.twoPanels ? brandPanel.right : parent.left
        anchors.right: parent.right
        anchors.top: shell.twoPanels ? parent.top : band.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: shell.keyboardShown ? Qt.inputMethod.keyboardRectangle.height : 0

        Flickable {
            id: scroll
            anchors.fill: parent
            anchors.leftMargin: 24; anchors.rightMargin: 24
            anchors.topMargin: 16; anchors.bottomMargin: 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, card.height)
            Item {
                width: scroll.width
                height: Math.max(scroll.height - 32, card.height)
                Rectangle {
                    id: card
                    objectName: "auth.card"
                    anchors.centerIn: parent
                    width: Math.min(parent.width, shell.contentWidth + 56)
                    height: holder.childrenRect.height + 48
                    radius: 18
                    color: AppTokens.surface
                    border.width: VoDialogKit.colors.dark ? 1 : 0
                    border.color: AppTokens.border
                    Rectangle {
                        z: -1
                        anchors.fill: parent; anchors.topMargin: 4; anchors.leftMargin: -1; anchors.rightMargin: -1; anchors.bottomMargin: -6
                        radius: 20
                        color: Qt.rgba(0.04, 0.13, 0.4, VoDialogKit.colors.dark ? 0 : 0.06)
                    }
                    Item {
                        id: holder
                        x: 28; y: 24
                        width: card.width - 56
                        height: childrenRect.height
                    }
                }
            }
        }
    }
}
