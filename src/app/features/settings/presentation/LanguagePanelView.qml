import QtQuick
import QtQuick.Controls
import Velmora

// The language chooser: the six languages with their flags; a choice
// switches the whole interface.
Column {
    id: panel
    objectName: "settings-language-panel"
    property var till
    property color muted
    property color titleColor
    spacing: 12

    LanguagePanel {
        id: vm
        till: panel.till
    }

    component Flag: Rectangle {
        property string source
        width: 20; height: 15; radius: 2
        color: Qt.rgba(panel.muted.r, panel.muted.g, panel.muted.b, 0.25)
        clip: true
        Image { anchors.fill: parent; visible: parent.source !== ""; source: parent.source
                fillMode: Image.PreserveAspectCrop; sourceSize.width: 40; sourceSize.height: 30 }
    }

    // A column sets its children at its left edge in every language: these
    // keep to the reading side by anchor.
    Row {
        anchors.left: parent.left
        spacing: 12
        height: 36
        Flag { anchors.verticalCenter: parent.verticalCenter; width: 28; height: 21; source: vm.flag }
        Rectangle { width: 1; height: 28; color: panel.muted; anchors.verticalCenter: parent.verticalCenter }
        Text { anchors.verticalCenter: parent.verticalCenter; text: Tr.t("Change language"); color: panel.titleColor
               font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Medium }
    }
    Column {
        anchors.left: parent.left
        width: Math.max(260, panel.width * 0.4)
        Repeater {
            model: vm.languages
            delegate: RadioDelegate {
                required property string code
                required property string name
                required property string flag
                required property bool selected
                required property int index
                objectName: "settings-language-" + code
                width: parent.width
                height: 52
                checked: selected
                onClicked: vm.choose(index)
                contentItem: Row {
                    spacing: 10
                    leftPadding: 8
                    Flag { anchors.verticalCenter: parent.verticalCenter; source: flag }
                    Text { anchors.verticalCenter: parent.verticalCenter; text: name; color: panel.titleColor; elide: Text.ElideRight
                           font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Medium }
                }
            }
        }
    }
}
