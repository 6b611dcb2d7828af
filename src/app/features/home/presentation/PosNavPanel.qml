import QtQuick
import QtQuick.Controls
import Velmora

// The wide labelled navigation: the header with the logo, the store name,
// the icon guide, quick sound, bell and (on the wide screen) the collapse
// button; the sell and store entries under their headings; the settings
// entry and the full account footer. `navigate` runs before every
// selection (an overlay or drawer closes on it).
Rectangle {
    id: panel
    property bool showCollapse: false
    signal navigate()
    objectName: "pos-nav-panel"
    width: 260
    color: PosNavColors.surface

    readonly property var nav: AdaptiveNavigation
    function pick(index) {
        panel.navigate()
        if (panel.nav) panel.nav.selectIndex(index)
    }

    component Heading: Text {
        x: 20
        topPadding: 12
        bottomPadding: 6
        font.family: "Cairo"
        font.pixelSize: 11
        font.weight: Font.ExtraBold
        font.letterSpacing: 0.4
        color: PosNavColors.muted
    }
    component GroupTiles: Repeater {
        id: groupTiles
        property string group
        property real tileWidth: 260
        signal picked(int index)
        model: SideBar
        // A tile only for the group's own entries, as on the rail.
        delegate: Loader {
            id: entry
            required property int index
            required property string navId
            required property string titleKey
            required property string group
            active: group === groupTiles.group
            visible: active
            sourceComponent: PosNavPanelTile {
                navId: entry.navId
                titleKey: entry.titleKey
                width: groupTiles.tileWidth
                selected: AdaptiveNavigation ? entry.index === AdaptiveNavigation.selectedIndex : false
                onTapped: groupTiles.picked(entry.index)
            }
        }
    }

    Row {
        id: header
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.leftMargin: 12
        width: parent.width - 20
        height: 48
        spacing: 2
        // Up to 120 wide: the header's buttons come first.
        BrandLogo {
            id: logo
            branding: Branding
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(36, Math.min(120, header.width - legend.width - sound.width - bell.width
                                              - collapse.width - 40 - 10))
            height: 36
            slot: "logo"
            surface: ScreenTheme.dark ? "dark" : "light"
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, header.width - logo.width - legend.width - sound.width - bell.width - collapse.width - 10)
            height: storeName.implicitHeight
            PosStoreNameLabel {
                id: storeName
                width: parent.width
                textColor: PosNavColors.text
                size: 15
            }
        }
        PosLegendButton { id: legend; anchors.verticalCenter: parent.verticalCenter }
        PosQuickSoundButton { id: sound; anchors.verticalCenter: parent.verticalCenter }
        PosNavBell {
            id: bell
            anchors.verticalCenter: parent.verticalCenter
            tapAction: function() { panel.navigate() }
        }
        Item {
            id: collapse
            objectName: "pos-nav-collapse"
            visible: panel.showCollapse
            width: visible ? 36 : 0
            height: 36
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: Tr.t("nav.collapse")
            // A double arrow to the start side (mirrored right to left).
            Row {
                anchors.centerIn: parent
                spacing: -8
                Repeater {
                    model: 2
                    KitIcon { width: 16; height: 16; name: "arrow_back"; mirrored: Tr.isRtl; color: PosNavColors.text }
                }
            }
            ToolTip.delay: 600
            ToolTip.visible: collapseArea.containsMouse
            ToolTip.text: Tr.t("nav.collapse")
            MouseArea {
                id: collapseArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: if (PosNavCollapse) PosNavCollapse.toggle()
            }
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.topMargin: 6
        anchors.bottom: divider.top
        width: parent.width
        clip: true
        contentHeight: tiles.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: tiles
            width: parent.width
            Heading { text: Tr.t("nav.groupSell") }
            GroupTiles { group: "sell"; tileWidth: panel.width; onPicked: (index) => panel.pick(index) }
            Heading {
                objectName: "pos-panel-store-heading"
                visible: panel.nav ? panel.nav.hasStoreGroup : false
                text: Tr.t("nav.groupStore")
            }
            GroupTiles { group: "store"; tileWidth: panel.width; onPicked: (index) => panel.pick(index) }
        }
    }

    Rectangle {
        id: divider
        anchors.bottom: bottom.top
        width: parent.width
        height: 1
        color: Qt.rgba(PosNavColors.muted.r, PosNavColors.muted.g, PosNavColors.muted.b, 0.25)
    }
    Column {
        id: bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: parent.width
        GroupTiles { group: "settings"; tileWidth: panel.width; onPicked: (index) => panel.pick(index) }
        PosShiftFooter {
            width: panel.width
            compact: false
            onNavigate: panel.navigate()
        }
    }
}
