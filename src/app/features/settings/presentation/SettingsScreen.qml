import QtQuick
import QtQuick.Controls
import Velmora

// The settings pane: the group tiles with the search above them and the
// rows of a group, of the search or an opened row's panel; side by side
// from 720 pixels, one pane below. Leaving the pane drops the manager
// unlocks (the model does it as it goes).
Rectangle {
    id: screen
    objectName: "page.SettingsScreen"
    color: AppTokens.canvas
    // The main screen answers the printers row with its devices pane.
    signal devicesRequested()

    // Two panes from 720 pixels; read here by the back button too, so it
    // does not wait on the model's every change.
    readonly property bool wide: width >= 720
    readonly property bool dark: ColorManager.isDark
    readonly property color muted: ColorManager.isBlack ? "#B8B8B8" : dark ? "#B6C2D9" : "#475569"
    readonly property color titleColor: dark ? AppTokens.ink : "#0F172A"
    readonly property color divider: dark ? AppTokens.border : "#CBD3E1"
    readonly property color brandInk: PosNavColors ? PosNavColors.text : AppTokens.brand

    SettingsPageModel {
        id: vm
        till: SettingsTill
        wide: screen.wide
        onOpenDevicesPane: screen.devicesRequested()
    }

    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    // The groups pane.
    Item {
        id: groupsPane
        visible: vm.showGroups
        // The groups lead: on the right of a right-to-left page.
        x: vm.wide && I18n.isRtl ? screen.width - 330 : 0
        width: vm.wide ? 330 : screen.width
        height: screen.height
        Column {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            Text {
                width: parent.width
                text: Tr.t("nav.settings")
                color: screen.brandInk
                font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.ExtraBold
            }
            PosSearchField {
                id: searchField
                objectName: "settings-search"
                width: parent.width
                hint: Tr.t("settings.searchHint")
                rightPadding: clearButton.visible ? 44 : 12
                text: vm.search
                onTextEdited: vm.search = text
                ToolButton {
                    id: clearButton
                    objectName: "settings-search-clear"
                    visible: searchField.text.length > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    ToolTip.text: Tr.t("settings.clearSearch")
                    contentItem: KitIcon { name: "close"; color: screen.muted; width: 20; height: 20 }
                    onClicked: vm.clearSearch()
                }
            }
            ListView {
                width: parent.width
                height: parent.height - y
                clip: true
                model: vm.groups
                delegate: Item {
                    required property string name
                    required property string title
                    required property string icon
                    required property int count
                    required property bool selected
                    width: ListView.view.width
                    height: 56
                    Rectangle {
                        objectName: "settings-group-" + parent.name
                        anchors.fill: parent
                        anchors.topMargin: 2; anchors.bottomMargin: 2
                        radius: 12
                        color: parent.selected ? Qt.rgba(screen.brandInk.r, screen.brandInk.g, screen.brandInk.b, 0.08) : "transparent"
                        Behavior on color { ColorAnimation { duration: 200 } }
                        Row {
                            anchors.fill: parent
                            spacing: 12
                            Rectangle { width: 3; height: 24; radius: 3; anchors.verticalCenter: parent.verticalCenter
                                        color: parent.parent.parent.selected ? ColorManager.verticalColor : "transparent" }
                            KitIcon { width: 22; height: 22; anchors.verticalCenter: parent.verticalCenter
                                      name: parent.parent.parent.icon
                                      color: parent.parent.parent.selected ? screen.brandInk : screen.muted }
                            Text {
                                width: parent.width - 3 - 22 - 40 - 36 - 48
                                anchors.verticalCenter: parent.verticalCenter
                                text: parent.parent.parent.title
                                elide: Text.ElideRight
                                color: parent.parent.parent.selected ? screen.brandInk : screen.titleColor
                                font.family: "Cairo"; font.pixelSize: 15
                                font.weight: parent.parent.parent.selected ? Font.ExtraBold : Font.DemiBold
                            }
                            Text { objectName: "settings-group-count-" + parent.parent.parent.name
                                   anchors.verticalCenter: parent.verticalCenter
                                   text: parent.parent.parent.count; color: screen.muted
                                   font.family: "Inter"; font.pixelSize: 13 }
                            KitIcon { width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter
                                      name: "arrow_back"; mirrored: !I18n.isRtl; color: screen.muted; rotation: 0 }
                        }
                        MouseArea { anchors.fill: parent; onClicked: vm.openGroup(parent.parent.name) }
                    }
                }
            }
        }
    }
    Rectangle {
        visible: vm.wide
        x: I18n.isRtl ? screen.width - 331 : 330
        width: 1; height: screen.height
        color: screen.divider
    }

    // The rows pane.
    Item {
        id: rowsPane
        visible: vm.showRows
        x: vm.wide && !I18n.isRtl ? 331 : 0
        width: vm.wide ? screen.width - 331 : screen.width
        height: screen.height

        Column {
            id: header
            width: parent.width
            topPadding: vm.wide && vm.openRowId === "" ? 12 : 4
            // As wide as the pane, so a right-to-left page starts it on the right.
            Row {
                x: 12
                width: parent.width - 24
                height: 52
                spacing: 8
                ToolButton {
                    objectName: vm.openRowId !== "" ? "settings-detail-back" : "settings-back"
                    visible: vm.openRowId !== "" || !screen.wide
                    anchors.verticalCenter: parent.verticalCenter
                    ToolTip.text: Tr.t("auth.back")
                    contentItem: KitIcon { name: "arrow_back"; mirrored: I18n.isRtl; color: screen.brandInk; width: 22; height: 22 }
                    onClicked: vm.openRowId !== "" ? vm.closePanel() : vm.back()
                }
                Text {
                    objectName: "settings-rows-title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: vm.openRowId !== "" ? vm.openRowTitle : vm.rowsTitle
                    color: screen.brandInk
                    font.family: "Cairo"; font.pixelSize: vm.openRowId !== "" ? 18 : 20; font.weight: Font.ExtraBold
                }
            }
        }

        // An opened row's panel. The store panel scrolls itself, for its pull
        // to refresh; the others scroll here.
        Loader {
            id: storePanel
            active: vm.openRowId === "store"
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            sourceComponent: StoreInfoPanelView {
                till: SettingsTill
                muted: screen.muted
                titleColor: screen.titleColor
                brandInk: screen.brandInk
            }
        }
        Flickable {
            id: panelScroll
            objectName: "settings-panel-scroll"
            visible: vm.openRowId !== "" && vm.openRowId !== "store"
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: panelLoader.height + 32
            clip: true
            Loader {
                id: panelLoader
                x: 20; y: 8
                width: panelScroll.width - 40
                active: panelScroll.visible
                sourceComponent: vm.openRowId === "currency" ? currencyPanel
                               : vm.openRowId === "language" ? languagePanel
                               : vm.openRowId === "notifications" ? notificationsPanel
                               : vm.openRowId === "sounds" ? soundsPanel : null
            }
        }
        Component {
            id: currencyPanel
            CurrencyPanelView { till: SettingsTill; muted: screen.muted; titleColor: screen.titleColor; divider: screen.divider }
        }
        Component {
            id: languagePanel
            LanguagePanelView { till: SettingsTill; muted: screen.muted; titleColor: screen.titleColor }
        }
        Component {
            id: notificationsPanel
            NotificationsPanelView { till: SettingsTill; muted: screen.muted; titleColor: screen.titleColor }
        }
        Component {
            id: soundsPanel
            SoundsPanelView { till: SettingsTill; muted: screen.muted; titleColor: screen.titleColor; divider: screen.divider }
        }

        Text {
            objectName: "settings-no-results"
            visible: vm.openRowId === "" && rowsList.count === 0
            anchors.centerIn: parent
            text: Tr.t("settings.noResults")
            color: screen.muted
            font.family: "Cairo"; font.pixelSize: 15
        }

        ListView {
            id: rowsList
            objectName: "settings-rows"
            visible: vm.openRowId === ""
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: vm.rows
            bottomMargin: 32
            delegate: SettingsRowView {
                width: ListView.view.width
                page: vm
                muted: screen.muted
                titleColor: screen.titleColor
                divider: screen.divider
                brandInk: screen.brandInk
            }
        }
    }
}
