import QtQuick
import QtQuick.Controls
import Velmora

// The store information panel: the retry view, a spinner, or the profile
// (logo, name, verified badge, types, VAT number and address) in a view
// that always scrolls, so a pull refreshes it also when everything fits.
Item {
    id: panel
    objectName: "settings-store-panel"
    property var till
    property color muted
    property color titleColor
    property color brandInk

    StoreInfoPanel {
        id: vm
        till: panel.till
    }

    AppLoadingIndicator {
        objectName: "settings-store-loading"
        visible: vm.mode === "loading"
        anchors.centerIn: parent
    }

    Column {
        objectName: "settings-store-retry"
        visible: vm.mode === "retry"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        KitIcon { width: 48; height: 48; name: "cloud_off"; color: panel.muted; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            objectName: "settings-store-message"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: vm.message
            color: panel.titleColor
            font.family: "Cairo"; font.pixelSize: 14
        }
        AppButton {
            objectName: "settings-store-retry-button"
            anchors.horizontalCenter: parent.horizontalCenter
            variant: "outline"
            icon: "refresh"
            label: Tr.t("Retry")
            loading: vm.refreshing
            onClicked: vm.retry()
        }
    }

    Flickable {
        id: scroller
        objectName: "settings-store-scroll"
        visible: vm.mode === "profile"
        anchors.fill: parent
        contentHeight: Math.max(height + 1, content.height + 32)
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        // A pull past 64 pixels refreshes once the finger lets go.
        onDragEnded: if (contentY < -64) vm.refresh()

        BusyIndicator {
            objectName: "settings-store-refreshing"
            visible: vm.refreshing || scroller.contentY < -24
            running: visible
            width: 32; height: 32
            x: (scroller.width - width) / 2
            y: Math.min(-8, -scroller.contentY - 40)
        }

        Column {
            id: content
            x: 20; y: 12
            width: scroller.width - 40
            spacing: 20

            Row {
                width: parent.width
                spacing: 16
                Rectangle {
                    objectName: "settings-store-logo"
                    width: 100; height: 100; radius: 15
                    color: Qt.rgba(panel.muted.r, panel.muted.g, panel.muted.b, 0.10)
                    clip: true
                    RoundedTileImage {
                        id: logo
                        objectName: "settings-store-logo-image"
                        anchors.fill: parent
                        visible: vm.logo !== ""
                        cache: ImageCache
                        imageUrl: vm.logo
                        radius: 15
                        decodesAtSize: true
                        // The store's own mark, there each time the panel opens.
                        fades: false
                    }
                    KitIcon {
                        objectName: "settings-store-logo-fallback"
                        visible: vm.logo === "" || logo.failed
                        anchors.centerIn: parent
                        width: 40; height: 40
                        name: "store"
                        color: Qt.rgba(panel.brandInk.r, panel.brandInk.g, panel.brandInk.b, 0.6)
                    }
                }
                Column {
                    width: parent.width - 116
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Row {
                        width: parent.width
                        spacing: 6
                        Text {
                            objectName: "settings-store-name"
                            width: Math.min(implicitWidth, parent.width - (badge.visible ? 24 : 0))
                            text: vm.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: panel.titleColor
                            font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
                        }
                        KitIcon {
                            id: badge
                            objectName: "settings-store-verified"
                            visible: vm.verified
                            width: 18; height: 18
                            anchors.verticalCenter: parent.verticalCenter
                            name: "verified"
                            color: AppTokens.brand
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: vm.types
                            delegate: Rectangle {
                                required property string name
                                required property int index
                                objectName: "settings-store-type-" + index
                                width: typeText.implicitWidth + 16; height: typeText.implicitHeight + 6
                                radius: 8
                                color: Qt.rgba(panel.brandInk.r, panel.brandInk.g, panel.brandInk.b, 0.08)
                                Text { id: typeText; anchors.centerIn: parent; text: parent.name; color: panel.titleColor
                                       font.family: "Cairo"; font.pixelSize: 12 }
                            }
                        }
                    }
                }
            }

            Repeater {
                model: [
                    { key: "VAT Number", value: vm.vatNumber, name: "settings-store-vat" },
                    { key: "Address", value: vm.address, name: "settings-store-address" }
                ]
                delegate: Column {
                    required property var modelData
                    width: content.width
                    spacing: 8
                    // A column sets its children at its left edge in every
                    // language: each keeps to the reading side by anchor.
                    Text {
                        anchors.left: parent.left
                        text: Tr.t(modelData.key)
                        color: panel.titleColor
                        font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Medium
                    }
                    Rectangle {
                        anchors.left: parent.left
                        width: Math.max(content.width * 0.4, Math.min(content.width, valueText.implicitWidth + 32))
                        height: valueText.height + 24
                        radius: 10
                        color: Qt.rgba(panel.brandInk.r, panel.brandInk.g, panel.brandInk.b, 0.20)
                        Text {
                            id: valueText
                            objectName: modelData.name
                            anchors.left: parent.left; anchors.leftMargin: 16
                            y: 12
                            width: parent.width - 32
                            text: modelData.value
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            wrapMode: Text.Wrap
                            color: panel.titleColor
                            font.family: "Cairo"; font.pixelSize: 15
                        }
                    }
                }
            }
        }
    }
}
