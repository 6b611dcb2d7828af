import QtQuick
import Velmora

// The error line under a sign-in form: no height at all without a message.
Item {
    id: err
    property string message
    readonly property bool shown: message.length > 0
    objectName: "auth.inlineError"
    implicitHeight: shown ? box.height + 12 : 0
    height: implicitHeight
    clip: true
    Behavior on height { NumberAnimation { duration: 150 } }

    Rectangle {
        id: box
        y: 12
        width: err.width
        height: row.implicitHeight + 20
        visible: err.shown
        radius: 10
        color: VoDialogKit.colors.dark ? "#3B1219" : "#FEF2F2"
        border.width: 1
        border.color: VoDialogKit.colors.dark ? "#F87171" : "#FCA5A5"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: err.message
        Row {
            id: row
            x: 12; y: 10
            width: box.width - 24
            spacing: 8
            SigninIcon { id: icon; name: "info"; width: 18; height: 18; color: VoDialogKit.colors.dark ? "#FCA5A5" : "#B91C1C" }
            Text {
                objectName: "auth.inlineError.text"
                width: row.width - icon.width - row.spacing
                text: err.message
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: VoDialogKit.colors.dark ? "#FECACA" : "#991B1B"
                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
            }
        }
    }
}
