import QtQuick
import QtQuick.Controls
import Velmora

// Why the last session ended, and how many offline orders are still kept;
// closed for the rest of the screen's life by its close button.
Rectangle {
    id: banner
    property var model: null
    readonly property bool shown: model !== null && model.visible

    objectName: "sessionEndBanner"
    visible: shown
    height: shown ? column.implicitHeight + 24 : 0
    radius: 12
    color: VoDialogKit.colors.dark ? "#3A2E0B" : "#FEF3C7"
    border.width: 1
    border.color: VoDialogKit.colors.dark ? "#A16207" : "#FCD34D"
    Accessible.role: Accessible.AlertMessage
    Accessible.name: model ? model.announcement : ""

    Row {
        x: 14; y: 12
        width: banner.width - 28
        spacing: 10
        SigninIcon { id: icon; name: "info"; width: 22; height: 22; color: AppTokens.warningInk }
        Column {
            id: column
            width: parent.width - icon.width - close.width - 20
            spacing: 4
            Text {
                objectName: "sessionEndBanner.message"
                width: parent.width
                text: banner.model ? banner.model.message : ""
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: VoDialogKit.colors.dark ? AppTokens.ink : ColorManager.blueMainColor
                font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
            }
            Text {
                objectName: "sessionEndBanner.kept"
                visible: text.length > 0
                width: parent.width
                text: banner.model ? banner.model.keptLine : ""
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 14
            }
        }
        Item {
            id: close
            objectName: "sessionEndBanner.close"
            width: 32; height: 32
            Accessible.role: Accessible.Button
            Accessible.name: Tr.t("session.dismiss")
            ToolTip.visible: closeHover.hovered
            ToolTip.text: Tr.t("session.dismiss")
            HoverHandler { id: closeHover }
            SigninIcon { anchors.centerIn: parent; width: 20; height: 20; name: "close"; color: AppTokens.inkMuted }
            MouseArea { anchors.fill: parent; onClicked: if (banner.model) banner.model.dismiss() }
        }
    }
}
