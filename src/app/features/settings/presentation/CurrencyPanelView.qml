import QtQuick
import Velmora

// The store currency, shown and not chosen: it follows the store profile.
Column {
    id: panel
    objectName: "settings-currency-panel"
    property var till
    property color muted
    property color titleColor
    property color divider
    spacing: 16

    CurrencyPanel {
        id: vm
        till: panel.till
    }

    // A column sets its children at its left edge in every language: these
    // keep to the reading side by anchor.
    Row {
        anchors.left: parent.left
        spacing: 10
        KitIcon { width: 24; height: 24; name: "payments"; color: panel.titleColor; anchors.verticalCenter: parent.verticalCenter }
        Text {
            width: panel.width - 34
            text: Tr.t("Select Currency")
            maximumLineCount: 2; wrapMode: Text.Wrap
            color: panel.titleColor
            font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Medium
        }
    }
    Rectangle {
        width: panel.width
        height: box.height + 32
        radius: 12
        color: AppTokens.canvas
        border.color: ColorManager.isDark ? AppTokens.border : "#CBD3E1"
        Column {
            id: box
            x: 16; y: 16
            width: parent.width - 32
            spacing: 10
            Row {
                anchors.left: parent.left
                spacing: 12
                Rectangle {
                    width: 48; height: 48; radius: 24
                    color: Qt.rgba(panel.titleColor.r, panel.titleColor.g, panel.titleColor.b, 0.10)
                    Text { objectName: "settings-currency-symbol"; anchors.centerIn: parent; text: vm.symbol; color: panel.titleColor
                           font.family: "Cairo"; font.pixelSize: 18 }
                }
                Text {
                    objectName: "settings-currency-line"
                    anchors.verticalCenter: parent.verticalCenter
                    width: box.width - 60
                    text: vm.line
                    elide: Text.ElideRight
                    color: panel.titleColor
                    font.family: "Cairo"; font.pixelSize: 16
                }
            }
            Row {
                anchors.left: parent.left
                spacing: 6
                KitIcon { width: 14; height: 14; name: "lock"; color: panel.muted; anchors.verticalCenter: parent.verticalCenter }
                Text { text: Tr.t("Currency is set by your store profile"); color: panel.muted
                       font.family: "Cairo"; font.pixelSize: 12 }
            }
        }
    }
}
