import QtQuick
import QtQuick.Controls
import Velmora

// The card terminal settings panel in a bottom sheet over every page, shown
// while the panel is open, at most 85 % of the window high (its content
// scrolls inside); a tap outside or Escape closes it. Built at its first
// opening.
Item {
    id: host
    anchors.fill: parent
    property QtObject panel
    readonly property bool shown: panel ? panel.shown === true : false

    Loader {
        active: host.shown
        sourceComponent: VoSheet {
            id: sheet
            objectName: "card-terminal-sheet"
            parent: host
            height: Math.min(content.implicitHeight, host.height * 0.85)
            Component.onCompleted: open()
            onFinished: if (host.panel) host.panel.closed()
            Connections {
                target: host
                function onShownChanged() { if (!host.shown) sheet.closeWith(true) }
            }
            CardTerminalSettingsPanel {
                id: content
                width: sheet.width
                height: sheet.height
                panel: host.panel
            }
        }
    }
}
