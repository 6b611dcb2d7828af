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
    readonly property var languages: [
        { code: "ar", name: "العربية" }, { code: "en", name: "English (UK)" }, { code: "fr", name: "Français" },
        { code: "es", name: "Español" }, { code: "zh", name: "中文" }, { code: "de", name: "Deutsch" } ]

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
    MouseArea { anchors.fill: parent; onClicked: menu.open() }

    Menu {
        id: menu
        objectName: "auth.language.menu"
        y: button.height
        width: 220
        Repeater {
            model: button.languages
            MenuItem {
                required property var modelData
                objectName: "auth-lang-" + modelData.code
                height: 48
                contentItem: Row {
                    spacing: 10
                    LayoutMirroring.enabled: I18n.isRtl
                    Item {
                        width: 18; height: 48
                        SigninIcon {
                            anchors.centerIn: parent
                            visible: I18n.language === modelData.code
                            width: 18; height: 18; name: "check"
                            color: VoDialogKit.colors.dark ? "white" : ColorManager.blueMainColor
                        }
                    }
                    Flag { anchors.verticalCenter: parent.verticalCenter; code: modelData.code; size: 22 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.name
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 15
                    }
                }
                onTriggered: I18n.switchLocale(modelData.code)
            }
        }
    }
}
