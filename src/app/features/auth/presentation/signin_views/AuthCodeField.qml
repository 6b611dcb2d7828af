import QtQuick
import Velmora

// A read-only code field of the sign-in form: its text comes only from the
// key actions, so it never opens the system keyboard. Drawn left to right.
Column {
    id: field
    property string label
    property string text
    property string icon: "badge"
    property string hint
    property bool active: false
    property string errorText
    signal tapped()

    readonly property bool hasError: errorText.length > 0
    spacing: 6

    Text {
        width: field.width
        text: field.label
        horizontalAlignment: Text.AlignLeft
        color: VoDialogKit.colors.dark ? AppTokens.ink : ColorManager.blueMainColor
        font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.ExtraBold
    }
    Rectangle {
        id: box
        objectName: field.objectName + ".box"
        width: field.width
        height: 58
        radius: 12
        color: VoDialogKit.colors.dark ? AppTokens.surface : "white"
        border.width: field.hasError ? (field.active ? 2.5 : 1.5) : (field.active ? 2.5 : 1.5)
        border.color: field.hasError ? "#B91C1C" : (field.active ? ColorManager.buttonColor : "#CBD3E1")
        Accessible.role: Accessible.EditableText
        Accessible.name: field.label
        Accessible.description: field.text

        Row {
            anchors.fill: parent
            anchors.leftMargin: 14; anchors.rightMargin: 14
            spacing: 10
            LayoutMirroring.enabled: I18n.isRtl
            SigninIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 22; height: 22; name: field.icon; color: "#64748B"
            }
            Item {
                width: parent.width - 32
                height: parent.height
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                // The text always reads left to right, even in an Arabic UI.
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: I18n.isRtl ? undefined : parent.left
                    anchors.right: I18n.isRtl ? parent.right : undefined
                    spacing: 1
                    Text {
                        objectName: field.objectName + ".text"
                        visible: field.text.length > 0
                        text: field.text
                        color: AppTokens.ink
                        font.family: "Inter"; font.pixelSize: 20; font.weight: Font.ExtraBold; font.letterSpacing: 1.5
                        textFormat: Text.PlainText
                    }
                    Rectangle {
                        id: cursor
                        visible: field.active
                        width: 2.5; height: 24
                        color: ColorManager.accentColor
                        anchors.verticalCenter: parent.verticalCenter
                        // A still caret where animations are off: a blink
                        // never lets the screen settle for a picture.
                        SequentialAnimation on opacity {
                            running: field.active && !(AppRoot && AppRoot.animationsDisabled)
                            loops: Animation.Infinite
                            NumberAnimation { to: 0; duration: 500 }
                            NumberAnimation { to: 1; duration: 500 }
                        }
                    }
                    Text {
                        visible: field.text.length === 0
                        text: field.hint
                        color: "#94A3B8"
                        font.family: "Cairo"; font.pixelSize: 17
                    }
                }
            }
        }
        MouseArea { anchors.fill: parent; onClicked: field.tapped() }
    }
    // The error's line is there before the error: shown, it pushes no key
    // of the keypad below the fields from under a finger.
    Text {
        objectName: field.objectName + ".error"
        opacity: field.hasError ? 1 : 0
        width: field.width
        text: field.hasError ? field.errorText : " "
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: "#B91C1C"
        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
    }
}
