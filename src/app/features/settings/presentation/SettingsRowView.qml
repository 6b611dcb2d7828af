import QtQuick
import QtQuick.Controls
import Velmora

// One row of the settings page: a whole-row tap target with its mark,
// title and value line, and its control or action text; the pause card and
// the about block take the whole row.
Item {
    id: row
    required property string rowId
    required property string title
    required property string icon
    required property bool chefHat
    required property string kind
    required property string value
    required property bool valueLtr
    required property string actionLabel
    required property bool checked
    required property int index
    property SettingsPageModel page
    property color muted
    property color titleColor
    property color divider
    property color brandInk

    readonly property bool ownView: kind === "busy" || kind === "update" || kind === "kitchenSend" || kind === "lanLink"
    implicitHeight: kind === "busy" ? busyLoader.height + 16
                  : kind === "update" ? updateLoader.height + 16
                  : kind === "kitchenSend" ? Math.max(56, kitchenLoader.height + 8)
                  : kind === "lanLink" ? lanLoader.height + 8
                  : Math.max(56, line.implicitHeight + 28)

    Rectangle { visible: row.index > 0; width: parent.width - 40; x: 20; height: 1; color: row.divider }

    Loader {
        id: busyLoader
        active: row.kind === "busy"
        x: 20; y: 8; width: parent.width - 40
        sourceComponent: BranchBusyToggle {}
    }
    Loader {
        id: updateLoader
        active: row.kind === "update"
        x: 20; y: 8; width: parent.width - 40
        sourceComponent: AppUpdateSection {}
    }

    Loader {
        id: kitchenLoader
        active: row.kind === "kitchenSend"
        x: 20; y: 4; width: parent.width - 40
        sourceComponent: KitchenSendRowView {
            till: row.page.till
            title: row.title
            muted: row.muted
            titleColor: row.titleColor
            brandInk: row.brandInk
        }
    }
    Loader {
        id: lanLoader
        active: row.kind === "lanLink"
        x: 20; y: 4; width: parent.width - 40
        sourceComponent: LanLinkRowView {
            title: row.title
            value: row.value
            muted: row.muted
            titleColor: row.titleColor
            brandInk: row.brandInk
        }
    }

    MouseArea {
        objectName: row.ownView ? "" : "settings-row-" + row.rowId
        visible: !row.ownView
        anchors.fill: parent
        onClicked: row.page.tapRow(row.rowId)
    }

    Row {
        id: line
        visible: !row.ownView
        x: 20; width: parent.width - 40
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14
        Item {
            width: 22; height: 22
            anchors.verticalCenter: parent.verticalCenter
            VelmoraChefHat { visible: row.chefHat; size: 22; width: 22; height: 22; color: row.brandInk }
            KitIcon { visible: !row.chefHat; anchors.fill: parent; name: row.icon; color: row.brandInk }
        }
        Column {
            width: line.width - 22 - 14 - trailing.width - 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                elide: Text.ElideRight
                color: row.titleColor
                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold
            }
            Text {
                objectName: "settings-value-" + row.rowId
                visible: row.value.length > 0
                width: parent.width
                text: row.value
                elide: Text.ElideRight
                color: row.muted
                font.family: "Cairo"; font.pixelSize: 13
                LayoutMirroring.enabled: row.valueLtr ? false : I18n.isRtl
                horizontalAlignment: row.valueLtr && I18n.isRtl ? Text.AlignRight : Text.AlignLeft
            }
        }
        Item {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            width: row.kind === "switch" ? switchControl.width
                 : row.kind === "autoLock" ? lockBox.width
                 : row.kind === "appearance" ? appearanceBar.width
                 : row.kind === "zoom" ? zoomRow.width
                 : actionText.implicitWidth
            height: 52
            Text {
                id: actionText
                visible: row.kind === "action" && row.actionLabel.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: row.actionLabel
                color: row.brandInk
                font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.ExtraBold
            }
            Switch {
                id: switchControl
                objectName: row.rowId === "trainingMode" ? "settings-training-mode"
                          : row.rowId === "keyFeedback" ? "settings-key-feedback"
                          : row.rowId === "navFeedback" ? "settings-nav-feedback"
                          : "settings-product-counts"
                visible: row.kind === "switch"
                anchors.verticalCenter: parent.verticalCenter
                checked: row.checked
                onToggled: row.page.setSwitch(row.rowId, checked)
            }
            ComboBox {
                id: lockBox
                objectName: "settings-autolock"
                visible: row.kind === "autoLock"
                width: visible ? 150 : 0
                anchors.verticalCenter: parent.verticalCenter
                model: row.page ? row.page.autoLockChoices : []
                displayText: row.page ? row.page.autoLockLabel(row.page.autoLockMinutes) : ""
                currentIndex: row.page ? row.page.autoLockChoices.indexOf(row.page.autoLockMinutes) : 0
                delegate: ItemDelegate {
                    required property int modelData
                    objectName: "settings-autolock-" + modelData
                    width: lockBox.width
                    text: row.page.autoLockLabel(modelData)
                }
                onActivated: (i) => {
                    const pick = row.page.autoLockChoices[i]
                    // The box shows the value in force until the owner took the pick.
                    currentIndex = Qt.binding(function() { return row.page.autoLockChoices.indexOf(row.page.autoLockMinutes) })
                    row.page.pickAutoLock(pick)
                }
            }
            Row {
                id: appearanceBar
                objectName: "settings-appearance"
                visible: row.kind === "appearance"
                width: visible ? implicitWidth : 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Repeater {
                    model: ["store", "light", "dark", "black"]
                    delegate: Button {
                        required property string modelData
                        objectName: "settings-appearance-" + modelData
                        text: Tr.t("settings.appearance." + modelData)
                        checkable: true
                        checked: row.page && row.page.appearance === modelData
                        onClicked: row.page.setAppearance(modelData)
                    }
                }
            }
            Row {
                id: zoomRow
                visible: row.kind === "zoom"
                width: visible ? implicitWidth : 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                Button {
                    objectName: "settings-zoom-out"
                    width: 52; height: 52
                    text: "−"
                    enabled: row.page && row.page.zoomPercent > 80
                    ToolTip.text: Tr.t("settings.zoomOut")
                    onClicked: row.page.zoomOut()
                }
                Text {
                    objectName: "settings-zoom-percent"
                    width: 72; height: 52
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    text: (row.page ? row.page.zoomPercent : 100) + "%"
                    color: row.titleColor
                    font.family: "Inter"; font.pixelSize: 18; font.weight: Font.ExtraBold
                }
                Button {
                    objectName: "settings-zoom-in"
                    width: 52; height: 52
                    text: "+"
                    enabled: row.page && row.page.zoomPercent < 130
                    ToolTip.text: Tr.t("settings.zoomIn")
                    onClicked: row.page.zoomIn()
                }
                Item { width: 8; height: 1 }
                Button {
                    objectName: "settings-zoom-reset"
                    height: 52
                    flat: true
                    text: Tr.t("settings.zoomReset")
                    enabled: row.page && row.page.zoomPercent !== 100
                    onClicked: row.page.zoomReset()
                }
            }
        }
    }
}
