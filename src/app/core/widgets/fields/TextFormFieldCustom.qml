import QtQuick
import QtQuick.Controls
import Velmora.Core

// The compact field of the sale and payment screens.
Column {
    id: root
    property string label
    property alias text: input.text
    property alias hint: input.placeholderText
    property alias inputHints: input.inputMethodHints
    property alias validator: input.validator
    property color fillColor: ColorManager.lightGeryColor
    property color enabledBorderColor: "transparent"
    property color focusedBorderColor: "transparent"
    property string errorText
    property bool showPrefix: false
    property bool showSuffix: false
    property alias prefix: prefixHolder.data
    property alias suffix: suffixHolder.data
    signal edited(string text)
    signal suffixTapped()
    spacing: 10

    MandatoryFieldLabel { visible: root.label.length > 0; width: root.width; label: root.label }
    TextField {
        id: input
        objectName: root.objectName.length ? root.objectName + ".input" : "textFormFieldCustom.input"
        width: root.width
        implicitHeight: 56
        leftPadding: 16 + (root.showPrefix ? prefixHolder.width + 14 : 0)
        rightPadding: 16 + (root.showSuffix ? suffixHolder.width + 14 : 0)
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: TextInput.AlignLeft
        font.pixelSize: 16
        color: ColorManager.isBlack ? "#F5F5F5" : ColorManager.isDark ? "#F1F5F9" : "#0F172A"
        onTextEdited: root.edited(text)
        background: Rectangle {
            radius: 8
            color: root.fillColor
            border.width: root.errorText.length ? 1 : input.activeFocus && root.focusedBorderColor.a > 0 ? 1.5 : root.enabledBorderColor.a > 0 ? 1 : 0
            border.color: root.errorText.length ? "#FF6666" : input.activeFocus && root.focusedBorderColor.a > 0 ? root.focusedBorderColor : root.enabledBorderColor
            Item { id: prefixHolder; visible: root.showPrefix; x: 14; anchors.verticalCenter: parent.verticalCenter; width: childrenRect.width; height: childrenRect.height }
            Item {
                id: suffixHolder; visible: root.showSuffix
                anchors.right: parent.right; anchors.rightMargin: 14; anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width; height: childrenRect.height
                MouseArea { anchors.fill: parent; onClicked: root.suffixTapped() }
            }
        }
    }
    Text { visible: root.errorText.length > 0; text: root.errorText; color: "#FF6666"; font.pixelSize: 12 }
}
