import QtQuick
import Velmora

// The navigation tool bar: the product view, the card size, browsing by
// letters or categories and the bar's placement. One row in the top bar;
// stacked at the head of the side rail, the mode chip across its width.
Item {
    id: tools
    property bool stacked: false
    property bool sideFits: true
    property MenuViewPrefs prefs
    signal used()
    readonly property color ink: PosNavColors.text
    readonly property bool rtl: Tr.isRtl
    readonly property bool sideShown: prefs !== null && prefs.preferredPlacement !== 0 && sideFits
    implicitWidth: stacked ? width : topRow.implicitWidth
    implicitHeight: stacked ? stackedColumn.implicitHeight : 44
    height: implicitHeight
    width: stacked && parent ? parent.width : implicitWidth

    component ViewCycle: NavToolButton {
        id: viewTool
        objectName: "nav-view-cycle"
        readonly property int mode: tools.prefs ? tools.prefs.viewMode : 0
        tip: Tr.t("menu.viewTooltip", [Tr.t(["menu.view.cards", "menu.view.list", "menu.view.compact"][mode])])
        onClicked: { if (tools.prefs) tools.prefs.cycleViewMode(); tools.used() }
        ProductViewGlyph { mode: viewTool.mode; color: tools.ink; rtl: tools.rtl }
    }
    component CardSizeTool: NavToolButton {
        id: sizeTool
        objectName: "nav-card-size"
        readonly property int size: tools.prefs ? tools.prefs.cardSize : 1
        label: Tr.t("menu.size")
        tip: Tr.t("menu.sizeTooltip", [Tr.t(["menu.size.s", "menu.size.m", "menu.size.l"][size])])
        onClicked: { if (tools.prefs) tools.prefs.cycleCardSize(); tools.used() }
        SizeGlyph { size: sizeTool.size; color: tools.ink }
    }
    component ModeChip: NavToolButton {
        objectName: "nav-mode-chip"
        readonly property bool letters: tools.prefs ? tools.prefs.lettersMode : false
        label: Tr.t(letters ? "menu.mode.letters" : "menu.mode.categories")
        tip: Tr.t(letters ? "menu.modeTooltip.toCategories" : "menu.modeTooltip.toLetters")
        Accessible.name: Tr.t("menu.modeLabel", [label])
        onClicked: { if (tools.prefs) tools.prefs.toggleMode(); tools.used() }
        SwapGlyph { color: tools.ink }
    }
    component PlacementTool: NavToolButton {
        objectName: "nav-placement"
        enabled: tools.sideFits
        label: Tr.t(tools.sideShown ? "menu.placement.top" : "menu.placement.side")
        tip: !tools.sideFits ? Tr.t("menu.placementTooltip.tooSmall")
             : tools.sideShown ? Tr.t("menu.placementTooltip.toTop") : Tr.t("menu.placementTooltip.toSide")
        onClicked: {
            if (tools.prefs) tools.prefs.pickPlacementAt(tools.sideShown ? 0 : 1)
            tools.used()
        }
        PlacementGlyph { side: tools.sideShown; rtl: tools.rtl; color: tools.ink }
    }

    // One layout is made, the one this bar shows: a bar is stacked or not
    // for as long as it lives.
    Loader {
        id: topRow
        active: !tools.stacked
        visible: active
        sourceComponent: Row {
            spacing: 4
            ViewCycle {}
            CardSizeTool {}
            ModeChip {}
            PlacementTool {}
        }
    }
    Loader {
        id: stackedColumn
        active: tools.stacked
        visible: active
        width: tools.width
        sourceComponent: Column {
            spacing: 6
            Flow {
                width: parent.width
                spacing: 8
                ViewCycle {}
                CardSizeTool {}
                PlacementTool {}
            }
            ModeChip { width: parent.width }
        }
    }
}
