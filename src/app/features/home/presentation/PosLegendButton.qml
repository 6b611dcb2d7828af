import QtQuick
import QtQuick.Controls
import Velmora

// The navigation's info button: opens the icon guide.
Item {
    id: button
    objectName: "pos-nav-legend"
    property bool compact: false
    property color color: PosNavColors.text
    width: 48
    height: 48

    Accessible.role: Accessible.Button
    Accessible.name: Tr.t("legend.title")
    Accessible.onPressAction: button.openGuide()
    ToolTip.visible: hover.hovered
    ToolTip.text: Tr.t("legend.title")
    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: tap.pressed ? PosNavColors.selectedTint : "transparent"
    }
    PosNavGlyph { anchors.centerIn: parent; name: "info"; color: button.color }

    Component {
        id: guideComponent
        PosIconLegendSheet { onFinished: destroy() }
    }
    function openGuide() {
        if (!button.Window.window) return
        const sheet = guideComponent.createObject(Overlay.overlay)
        if (sheet) sheet.open()
    }
    TapHandler { id: tap; onTapped: button.openGuide() }
}
