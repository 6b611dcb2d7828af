import QtQuick
import QtQuick.Controls
import Velmora

// The language picker of the sign-in frame: the current language's badge,
// and a menu of the six languages with a check at the current one.
Item {
    id: button
    objectName: "auth.language"
    implicitWidth: 40
    implicitHeight: 40

    Accessible.role: Accessible.Button
    Accessible.name: Tr.t("settings.language")
    ToolTip.visible: hover.hovered
    ToolTip.text: Tr.t("settings.language")
    HoverHandler { id: hover }

    component Flag: Rectangle {
        property string code
        property real size: 30
        width: size; height: size; radius: size / 2
        color: "#E8EDF7"
        Text {
            anchors.centerIn: parent
            text: parent.code.toUpperCase()
            color: "#0B2265"
            font.family: "Inter"; font.pixelSize: parent.size * 0.38; font.weight: Font.ExtraBold
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 36; height: 36; radius: 18
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, 0.85)
        Flag { anchors.centerIn: parent; code: I18n.language; size: 30 }
    }
    // The menu is built at its first opening: six of these buttons sit on the
    // sign-in screens, and most are never opened.
    property Menu menu: null
    MouseArea {
        anchors.fill: parent
        onClicked: {
            if (!button.menu) button.menu = languageMenu.createObject(button)
            button.menu.open()
        }
    }

    Component {
        id: languageMenu
        Menu {
            objectName: "auth.language.menu"
            y: button.height
            width: 220
            Repeater {
                model: I18n.languages
                MenuItem {
                    id: choice
                    required property string code
                    required property string name
                    objectName: "auth-lang-" + code
                    height: 48
                    contentItem: Row {
                        spacing: 10
                        LayoutMirroring.enabled: I18n.isRtl
                        Item {
                            width: 18; height: 48
                            SigninIcon {
                                anchors.centerIn: parent
                                visible: I18n.language === choice.code
                                width: 18; height: 18; name: "check"
                                color: VoDialogKit.colors.dark ? "white" : ColorManager.blueMainColor
                            }
                        }
                        Flag { anchors.verticalCenter: parent.verticalCenter; code: choice.code; size: 22 }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: choice.name
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 15
                        }
                    }
                    onTriggered: I18n.switchLocale(choice.code, Prefs)
                }
            }
        }
    }
}
