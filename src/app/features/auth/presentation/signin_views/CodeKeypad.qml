import QtQuick
import Velmora

// The large keypad of the employee sign-in: letters mode types store codes,
// digit mode employee numbers. Keys react on the first touch; the gate drops
// the double touches of a bouncy screen. Always left to right.
Item {
    id: pad
    property bool lettersMode: true
    property string nextLabel
    property bool nextEnabled: false
    property bool keypadEnabled: true
    signal character(string ch)
    signal deleted()
    signal nextPressed()

    objectName: "codeKeypad"
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    readonly property var geo: gate.geometry(width, height, lettersMode)
    readonly property real gap: geo.gap
    readonly property var lastRow: lettersMode ? ["7", "8", "9", "del", "next"] : ["next", "0", "del"]

    CodeKeypadGate { id: gate; feedback: PinPadFeedback }

    function press(key, stamp) {
        if (!pad.keypadEnabled) return
        if (key === "next" && !pad.nextEnabled) return
        if (!gate.press(key, stamp)) return
        if (key === "del") pad.deleted()
        else if (key === "next") pad.nextPressed()
        else pad.character(key)
    }

    component Key: Item {
        id: slot
        property string key
        readonly property bool isNext: key === "next"
        readonly property bool isDelete: key === "del"
        readonly property bool keyEnabled: pad.keypadEnabled && (!isNext || pad.nextEnabled)
        objectName: isNext ? "codeKeypad.next" : (isDelete ? "codeKeypad.delete" : "codeKeypad.key." + key)
        width: (isNext ? pad.geo.nextWidth : pad.geo.keyWidth) + pad.gap
        height: pad.geo.keyHeight + pad.gap
        enabled: keyEnabled
        Accessible.role: Accessible.Button
        Accessible.name: isNext ? pad.nextLabel : (isDelete ? Tr.t("auth.pinDelete") : key)
        Accessible.onPressAction: pad.press(slot.key, 0)

        Rectangle {
            id: face
            x: pad.gap / 2; y: pad.gap / 2
            width: parent.width - pad.gap; height: parent.height - pad.gap
            radius: 12
            color: slot.isNext ? (slot.keyEnabled ? ColorManager.buttonColor : (VoDialogKit.colors.dark ? "#334155" : "#E2E8F0")) : (VoDialogKit.colors.dark ? AppTokens.surface : "white")
            border.width: slot.isNext ? 0 : 1
            border.color: "#CBD3E1"
            Rectangle {
                anchors.fill: parent; radius: parent.radius
                visible: area.down
                color: Qt.rgba(ColorManager.buttonColor.r, ColorManager.buttonColor.g, ColorManager.buttonColor.b, 0.12)
            }
            Text {
                objectName: slot.objectName + ".label"
                visible: !slot.isDelete
                anchors.centerIn: parent
                width: parent.width - 12
                height: parent.height - 8
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: slot.isNext ? pad.nextLabel : slot.key
                color: slot.isNext ? (slot.keyEnabled ? ColorManager.onButtonColor : "#94A3B8")
                                   : (slot.keyEnabled ? ColorManager.buttonColor : "#94A3B8")
                font.family: slot.isNext ? "Cairo" : "Inter"
                font.pixelSize: slot.isNext ? (pad.lettersMode ? 19 : 20) : (pad.lettersMode ? 26 : 32)
                font.weight: Font.ExtraBold
                // The wide next key of the letters shrinks its label to one
                // line; the digits' next key is one key wide, so a long label
                // (Arabic "الرقم السري") wraps onto a second line at its size
                // and shrinks only when two lines are still too wide.
                wrapMode: slot.isNext && !pad.lettersMode ? Text.WordWrap : Text.NoWrap
                maximumLineCount: slot.isNext && !pad.lettersMode ? 2 : 1
                fontSizeMode: !slot.isNext ? Text.FixedSize : pad.lettersMode ? Text.HorizontalFit : Text.Fit
                minimumPixelSize: 11
            }
            SigninIcon {
                visible: slot.isDelete
                anchors.centerIn: parent
                width: pad.lettersMode ? 24 : 28; height: width
                name: "backspace"
                color: slot.keyEnabled ? ColorManager.buttonColor : "#94A3B8"
            }
        }
        CodeKeyArea {
            id: area
            anchors.fill: face
            enabled: slot.keyEnabled
            onPressedAt: (stamp) => pad.press(slot.key, stamp)
        }
    }

    Column {
        anchors.centerIn: parent
        Repeater {
            model: gate.rows(pad.lettersMode)
            Row {
                required property string modelData
                Repeater {
                    model: modelData.split("")
                    Key { required property string modelData; key: modelData }
                }
            }
        }
        Row {
            Repeater {
                model: pad.lastRow
                Key { required property string modelData; key: modelData }
            }
        }
    }
}
