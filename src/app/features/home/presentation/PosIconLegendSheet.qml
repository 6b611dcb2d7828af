import QtQuick
import QtQuick.Controls
import Velmora

// The icon guide: what the sale screen's small icons, tags, dots, tools and
// shortcuts mean. The header stays while the groups scroll; from 720 wide
// the groups stand two by two.
VoSheet {
    id: sheet
    objectName: "pos-icon-legend"
    wide: true
    readonly property color textColor: VoDialogKit.colors.title
    readonly property color mutedColor: VoDialogKit.colors.body
    readonly property color borderColor: VoDialogKit.colors.border
    readonly property real maxHeight: (parent ? parent.height : 800) * 0.85

    IconLegendModel { id: legend }

    function colourOf(name) {
        const dark = PosThemeController.isDark
        switch (name) {
        case "primary": return ColorManager.blueMainColor
        case "accent": return ColorManager.accentColor
        case "rx": return dark ? "#93C5FD" : "#1D4ED8"
        case "danger": return ColorManager.dangerOr("#B91C1C")
        case "warning": return ColorManager.warningOr("#B45309")
        case "amber": return ColorManager.warningOr("#F59E0B")
        case "success": return ColorManager.successOr("#0E7A4F")
        case "outOfStock": return dark ? (PosThemeController.isBlack ? "#B8B8B8" : "#B6C2D9") : "#475569"
        default: return PosNavColors.text
        }
    }

    Column {
        id: frame
        // The overlay does not inherit the screen's direction.
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        width: sheet.width
        padding: 20
        spacing: 8

        Row {
            id: header
            width: frame.width - 40
            spacing: 10
            PosNavGlyph { name: "info"; width: 26; height: 26; color: PosNavColors.text; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - 26 - 48 - 20
                text: Tr.t("legend.title")
                color: sheet.textColor
                font.pixelSize: 20; font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }
            Item {
                objectName: "pos-icon-legend-close"
                width: 48; height: 48
                Accessible.role: Accessible.Button
                Accessible.name: Tr.t("legend.close")
                ToolTip.visible: closeHover.hovered
                ToolTip.text: Tr.t("legend.close")
                HoverHandler { id: closeHover }
                PosNavGlyph { anchors.centerIn: parent; name: "close"; color: sheet.mutedColor }
                TapHandler { onTapped: sheet.closeWith(undefined) }
            }
        }

        Flickable {
            id: area
            objectName: "pos-icon-legend-area"
            width: frame.width - 40
            height: Math.max(0, Math.min(flow.implicitHeight, sheet.maxHeight - header.height - 48))
            contentHeight: flow.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Grid {
                id: flow
                width: area.width
                columns: legend.groupWidth(area.width) < area.width ? 2 : 1
                columnSpacing: 24
                rowSpacing: 12
                Repeater {
                    model: legend.groups
                    Column {
                        required property string titleKey
                        required property var rows
                        objectName: "pos-icon-legend-group"
                        width: legend.groupWidth(area.width)
                        spacing: 4
                        Text {
                            text: Tr.t(parent.titleKey)
                            color: sheet.mutedColor
                            font.pixelSize: 13; font.weight: Font.ExtraBold
                        }
                        Repeater {
                            model: rows
                            Row {
                                required property string kind
                                required property string sample
                                required property string colour
                                required property string textKey
                                width: parent.width
                                spacing: 10
                                Item {
                                    width: 64; height: 36
                                    anchors.verticalCenter: parent.verticalCenter
                                    PosNavGlyph {
                                        visible: kind === "icon"
                                        anchors.centerIn: parent
                                        name: sample
                                        color: sheet.colourOf(colour)
                                    }
                                    VelmoraChefHat {
                                        visible: kind === "chef"
                                        anchors.centerIn: parent
                                        size: 24; width: 24; height: 24
                                        color: PosNavColors.text
                                    }
                                    Rectangle {
                                        visible: kind === "tag" || kind === "key"
                                        anchors.centerIn: parent
                                        LayoutMirroring.enabled: false
                                        width: sampleText.implicitWidth + 12
                                        height: sampleText.implicitHeight + 6
                                        radius: kind === "key" ? 6 : 4
                                        color: kind === "tag" ? (PosThemeController.isDark ? ColorManager.surfaceColor : "white") : "transparent"
                                        border.width: 1
                                        border.color: kind === "tag" ? sheet.colourOf(colour) : sheet.borderColor
                                        Text {
                                            id: sampleText
                                            anchors.centerIn: parent
                                            text: kind === "tag" ? Tr.t(sample) : sample
                                            textFormat: Text.PlainText
                                            color: kind === "tag" ? sheet.colourOf(colour) : PosNavColors.text
                                            font.family: kind === "key" ? "Inter" : Qt.application.font.family
                                            font.pixelSize: kind === "key" ? 13 : 12
                                            font.weight: Font.ExtraBold
                                        }
                                    }
                                    Rectangle {
                                        visible: kind === "dot"
                                        anchors.centerIn: parent
                                        width: 12; height: 12; radius: 6
                                        color: sheet.colourOf(colour)
                                    }
                                    // A stand-in of the menu's tool bar control, drawn
                                    // small; it takes no touches.
                                    Rectangle {
                                        visible: kind === "tool"
                                        enabled: false
                                        anchors.centerIn: parent
                                        width: 40; height: 28; radius: 8
                                        color: "transparent"
                                        border.width: 1
                                        border.color: sheet.borderColor
                                        Accessible.ignored: true
                                        Text {
                                            anchors.centerIn: parent
                                            text: sample === "viewCycle" ? "▦" : sample === "cardSize" ? "S·M·L"
                                                : sample === "placement" ? "⇅" : "A·Z"
                                            color: PosNavColors.text
                                            font.pixelSize: sample === "cardSize" ? 9 : 13
                                            font.weight: Font.Bold
                                        }
                                    }
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 74
                                    text: Tr.t(textKey)
                                    color: sheet.textColor
                                    font.pixelSize: 15; font.weight: Font.DemiBold
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
