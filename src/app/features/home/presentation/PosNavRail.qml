import QtQuick
import QtQuick.Controls
import Velmora

// The 76-wide icon rail: the brand mark (its action, or the overlay), the
// bell and quick sound, the sell and store entries, the icon guide, the
// settings entry and the compact account footer.
Rectangle {
    id: rail
    property bool hasLogoAction: false
    signal logoAction()
    signal openOverlay()
    objectName: "pos-nav-rail"
    width: 76
    color: PosNavColors.surface

    readonly property var nav: AdaptiveNavigation

    component RailDivider: Rectangle {
        width: 76 - 32
        height: 1
        x: 16
        color: Qt.rgba(PosNavColors.muted.r, PosNavColors.muted.g, PosNavColors.muted.b, 0.25)
    }
    // Each group lists every entry and makes a tile only for its own: an
    // entry of another group is an empty, hidden place in its column.
    component GroupTiles: Repeater {
        id: groupTiles
        property string group
        model: SideBar
        delegate: Loader {
            id: entry
            required property int index
            required property string navId
            required property string titleKey
            required property string group
            active: group === groupTiles.group
            visible: active
            sourceComponent: PosNavRailTile {
                navId: entry.navId
                titleKey: entry.titleKey
                selected: AdaptiveNavigation ? entry.index === AdaptiveNavigation.selectedIndex : false
                onTapped: if (AdaptiveNavigation) AdaptiveNavigation.selectIndex(entry.index)
            }
        }
    }

    Column {
        id: top
        anchors.top: parent.top
        anchors.topMargin: 10
        width: parent.width
        spacing: 4
        Item {
            width: 76
            height: 44
            Item {
                objectName: "pos-nav-logo"
                anchors.centerIn: parent
                width: 44
                height: 44
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("nav.openMenu")
                BrandLogo {
                    branding: Branding
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    slot: "mark"
                    surface: ScreenTheme.dark ? "dark" : "light"
                }
                ToolTip.delay: 600
                ToolTip.visible: logoArea.containsMouse
                ToolTip.text: Tr.t("nav.openMenu")
                MouseArea {
                    id: logoArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: rail.hasLogoAction ? rail.logoAction() : rail.openOverlay()
                }
            }
        }
        PosNavBell { anchors.horizontalCenter: parent.horizontalCenter; iconSize: 24 }
        PosQuickSoundButton { anchors.horizontalCenter: parent.horizontalCenter; compact: true }
        Item { width: 76; height: 13; RailDivider { anchors.verticalCenter: parent.verticalCenter } }
    }

    Flickable {
        id: scroller
        anchors.top: top.bottom
        anchors.bottom: bottom.top
        width: parent.width
        clip: true
        contentHeight: tiles.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: tiles
            width: parent.width
            spacing: 2
            GroupTiles { group: "sell" }
            Item {
                visible: rail.nav ? rail.nav.hasStoreGroup : false
                objectName: "pos-nav-store-divider"
                width: 76
                height: 13
                RailDivider { anchors.verticalCenter: parent.verticalCenter }
            }
            GroupTiles { group: "store" }
        }
    }

    Column {
        id: bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: parent.width
        spacing: 2
        Item { width: 76; height: 13; RailDivider { anchors.verticalCenter: parent.verticalCenter } }
        PosLegendButton { anchors.horizontalCenter: parent.horizontalCenter; compact: true }
        GroupTiles { group: "settings" }
        PosShiftFooter { anchors.horizontalCenter: parent.horizontalCenter; compact: true }
    }
}
