import QtQuick
import QtQuick.Controls
import Velmora

// The starter menus the back end has for the store's type; a tap loads
// one into the store. While one loads, its row spins and nothing else can
// be tapped.
VoDialogPopup {
    id: sheet
    objectName: "menu.starter"
    property StarterMenuSheetModel model
    readonly property bool applying: model ? model.applying : false

    Connections {
        target: sheet.model
        function onCloseRequested(result) { sheet.closeWith(result) }
    }

    VoDialog {
        maxWidth: 520
        // Over the window, outside the root's mirroring: its own.
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        title: sheet.model ? sheet.model.t("quickAdd.starter.title") : ""
        message: sheet.model ? sheet.model.t("quickAdd.starter.message") : ""
        icon: "nav.menu"
        tone: "neutral"
        onCloseClicked: sheet.closeWith(false)

        Column {
            width: parent ? parent.width : 472
            spacing: 12

            BusyIndicator {
                objectName: "menu.starter.loading"
                visible: sheet.model && sheet.model.loading
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40; height: 40
            }
            Text {
                objectName: "menu.starter.none"
                visible: sheet.model && !sheet.model.loading && sheet.model.presetCount === 0 && sheet.model.error.length === 0
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.model ? sheet.model.t("quickAdd.starter.none") : ""
                color: AppTokens.inkMuted
                font.family: "Cairo"; font.pixelSize: 15
            }
            ListView {
                id: list
                objectName: "menu.starter.list"
                visible: sheet.model && !sheet.model.loading && sheet.model.presetCount > 0
                width: parent.width
                height: Math.min(360, contentHeight)
                clip: true
                spacing: 8
                interactive: contentHeight > height
                model: sheet.model ? sheet.model.presets : null
                delegate: Rectangle {
                    id: row
                    required property string presetKey
                    required property string title
                    required property string description
                    required property string countLine
                    readonly property bool busy: sheet.model && sheet.model.applyingKey === presetKey
                    objectName: "menu.starter." + presetKey
                    width: ListView.view.width
                    height: Math.max(64, texts.implicitHeight + 24)
                    radius: 12
                    color: Qt.rgba(AppTokens.brand.r, AppTokens.brand.g, AppTokens.brand.b, 0.06)
                    opacity: sheet.applying && !busy ? 0.6 : 1
                    Accessible.role: Accessible.Button
                    Accessible.name: title
                    Column {
                        id: texts
                        anchors.left: parent.left; anchors.leftMargin: 16
                        anchors.right: marker.left; anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: row.title
                            elide: Text.ElideRight
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                        }
                        Text {
                            visible: row.description.length > 0
                            width: parent.width
                            text: row.description
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: AppTokens.inkMuted
                            font.family: "Cairo"; font.pixelSize: 13
                        }
                        Text {
                            visible: row.countLine.length > 0
                            width: parent.width
                            text: row.countLine
                            color: AppTokens.inkMuted
                            font.family: "Cairo"; font.pixelSize: 13
                        }
                    }
                    Item {
                        id: marker
                        anchors.right: parent.right; anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28; height: 28
                        BusyIndicator { anchors.fill: parent; visible: row.busy; running: row.busy }
                        // A chevron toward the end side (the arrow points back).
                        KitIcon {
                            anchors.fill: parent
                            visible: !row.busy
                            name: "arrow_back"
                            color: AppTokens.inkMuted
                            rotation: LayoutMirroring.enabled ? 0 : 180
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: !sheet.applying
                        onClicked: sheet.model.apply(row.presetKey)
                    }
                }
            }
            Text {
                objectName: "menu.starter.error"
                visible: sheet.model && sheet.model.error.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.model ? sheet.model.error : ""
                color: AppTokens.danger
                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
            }
            AppButton {
                objectName: "menu.starter.retry"
                anchors.left: parent.left
                visible: sheet.model && sheet.model.error.length > 0
                size: "sm"; variant: "outline"
                hasAction: !sheet.applying
                label: sheet.model ? sheet.model.t("quickAdd.starter.retry") : ""
                onClicked: sheet.model.load()
            }
        }
    }
}
