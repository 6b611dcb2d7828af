import QtQuick
import Velmora

// Six code boxes over one invisible input, left to right in every direction;
// the next box to fill is outlined while the input has focus.
Item {
    id: otp
    property string text: ""
    signal edited(string text)
    implicitWidth: 6 * 48 + 5 * 8
    implicitHeight: 56
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function focusInput() { input.forceActiveFocus() }

    TextInput {
        id: input
        objectName: otp.objectName.length ? otp.objectName + ".input" : "otp.input"
        anchors.fill: parent
        opacity: 0
        maximumLength: 6
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
        text: otp.text
        onTextEdited: otp.edited(text)
        Component.onCompleted: forceActiveFocus()
    }
    Row {
        spacing: 8
        Repeater {
            model: 6
            Rectangle {
                required property int index
                readonly property bool next: index === otp.text.length && input.activeFocus
                objectName: "otp.box" + index
                width: 48; height: 56
                radius: 10
                color: AppTokens.surface
                border.width: next ? 2 : 1.2
                border.color: next ? AppTokens.brand : "#CBD5E1"
                Behavior on border.width { NumberAnimation { duration: 120 } }
                Behavior on border.color { ColorAnimation { duration: 120 } }
                Text {
                    anchors.centerIn: parent
                    text: index < otp.text.length ? otp.text.charAt(index) : ""
                    color: AppTokens.ink
                    font.family: "Inter"
                    font.pixelSize: 24
                    font.weight: Font.Bold
                }
            }
        }
    }
    MouseArea { anchors.fill: parent; onClicked: input.forceActiveFocus() }
}
