import QtQuick
import QtQuick.Controls
import Velmora

// The navigation's quick sound button: a tap mutes for ten minutes (or
// turns the sound back on), a long press mutes for good after a manager's
// approval. It shows the countdown, "Always", and the dashboard's remote
// unmute, whose tooltip it opens by itself for 4 s.
Item {
    id: button
    objectName: "pos-nav-sound"
    property bool compact: false
    readonly property alias model: sound
    width: 48
    height: 48

    QuickSoundModel {
        id: sound
        mute: QuickMute
        gate: QuickMuteGate
        onNoteArrived: Qt.callLater(button.showNote)
    }

    readonly property color tint: sound.muted ? ColorManager.accentColor : PosNavColors.text

    // A button of a navigation not on screen (the one the layout keeps for
    // the other width) has no window to show a tooltip in.
    function showNote() {
        if (button.Window.window && button.visible) tip.show(sound.tooltip, 4000)
    }

    Accessible.role: Accessible.Button
    Accessible.name: sound.label
    Accessible.description: sound.hint
    Accessible.onPressAction: sound.tap()

    ToolTip {
        id: tip
        parent: button
        text: sound.tooltip
    }
    HoverHandler {
        onHoveredChanged: hovered ? tip.show(sound.tooltip) : tip.hide()
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: press.pressed ? PosNavColors.selectedTint : "transparent"
    }

    Column {
        anchors.centerIn: parent
        spacing: 0
        PosNavGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: sound.icon
            color: button.tint
            width: sound.iconSize
            height: sound.iconSize
        }
        Text {
            objectName: "pos-nav-sound-sub"
            visible: sound.subLabel !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: sound.subLabel
            color: button.tint
            font.pixelSize: 10
            font.weight: Font.ExtraBold
            maximumLineCount: 1
        }
        Item {
            visible: sound.subLabel === "" && sound.noteText !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 16
            Text {
                objectName: "pos-nav-sound-remote"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, 72)
                text: sound.noteText
                color: ColorManager.successOr("#047857")
                font.pixelSize: 12
                font.weight: Font.ExtraBold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }

    TapHandler {
        id: press
        onTapped: sound.tap()
        onLongPressed: sound.longPress()
    }
}
