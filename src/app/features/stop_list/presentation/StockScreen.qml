import QtQuick
import QtQuick.Controls
import Velmora

// The availability pane: search, category chips, the offline note and the
// products with their states; option rows open under their product.
Rectangle {
    id: screen
    color: AppTokens.surface
    property alias vm: vm
    readonly property bool rtl: I18n.revision >= 0 && Qt.application.layoutDirection === Qt.RightToLeft

    StockScreenModel {
        id: vm
        noticeContext: screen
        net: NetStatus
        capabilities: StoreCapabilities
        http: HttpHelper
        prefs: Prefs
        barcodes: screen.barcodeEditor
        labels: screen.labelSheets
    }
    readonly property QtObject barcodeEditor: ProductBarcodes
    readonly property QtObject labelSheets: LabelSheets
    readonly property QtObject receiptLabelSheets: ReceiptLabelSheets
    Component.onCompleted: vm.open()

    Text {
        objectName: "stock.noPermission"
        visible: !vm.allowed
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: Tr.t("You don't have permission to manage availability")
        color: AppTokens.inkMuted
        font.family: "Cairo"
        font.pixelSize: 16
    }

    Column {
        id: top
        visible: vm.allowed
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        Row {
            width: parent.width
            spacing: 8
            PosSearchField {
                objectName: "stock.search"
                width: parent.width - pickButton.width - parent.spacing
                       - (receiptsButton.visible ? receiptsButton.width + parent.spacing : 0)
                hint: Tr.t("Search products")
                text: vm.searchText
                onTextEdited: vm.setSearch(text)
            }
            PosSecondaryButton {
                id: pickButton
                objectName: "stock.stickers"
                label: vm.pickButtonLabel
                icon: vm.picking ? "close" : "store"
                onClicked: vm.togglePicking()
            }
            PosSecondaryButton {
                id: receiptsButton
                objectName: "stock.receiptLabels"
                visible: !!screen.receiptLabelSheets
                label: Tr.t("receiptLabels.title")
                icon: "inbox"
                onClicked: screen.receiptLabelSheets.open(screen)
            }
        }

        ListView {
            id: chips
            objectName: "stock.chips"
            width: parent.width
            height: 44
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: vm.categories
            delegate: PosFilterChip {
                required property string chipId
                required property bool isAll
                required property var model
                objectName: isAll ? "stock.chip.all" : "stock.chip." + chipId
                label: model.label
                selected: model.selected
                onClicked: vm.selectCategory(chipId)
            }
        }

        Rectangle {
            objectName: "stock.offlineNote"
            visible: vm.offlineNote
            width: parent.width
            height: visible ? noteText.implicitHeight + 20 : 0
            radius: 10
            color: "#FEF3C7"
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                spacing: 8
                KitIcon { name: "cloud_off"; width: 20; height: 20; color: "#92400E"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    id: noteText
                    text: Tr.t("No connection — the change is saved and will sync automatically")
                    color: "#92400E"
                    font.family: "Cairo"
                    font.pixelSize: 14
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Item {
        id: body
        visible: vm.allowed
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: top.bottom
        anchors.bottom: labelBar.visible ? labelBar.top : parent.bottom
        anchors.topMargin: 8

        AppLoadingIndicator {
            objectName: "stock.spinner"
            visible: vm.loading
            anchors.centerIn: parent
        }

        Column {
            visible: !vm.loading && vm.hasError
            anchors.centerIn: parent
            spacing: 16
            Text {
                objectName: "stock.error"
                anchors.horizontalCenter: parent.horizontalCenter
                text: vm.errorText
                color: AppTokens.inkMuted
                font.family: "Cairo"
                font.pixelSize: 16
            }
            PosSecondaryButton {
                objectName: "stock.retry"
                anchors.horizontalCenter: parent.horizontalCenter
                label: Tr.t("Retry")
                icon: "schedule"
                onClicked: vm.retry()
            }
        }

        AppPullToRefresh {
            id: pull
            visible: !vm.loading && !vm.hasError
            anchors.fill: parent
            flickable: list
            onRefresh: vm.refresh()
            Connections {
                target: vm
                function onRefreshed() { pull.done() }
            }

            ListView {
                id: list
                objectName: "stock.list"
                anchors.fill: parent
                clip: true
                model: vm.rows
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: StockRowDelegate {
                    width: list.width
                    picking: vm.picking
                    onTogglePick: (id) => vm.togglePick(id)
                    showRoutes: vm.showRoutes
                    onToggleRow: (id) => vm.toggleRow(id)
                    onChooseRoute: (id, route) => vm.chooseRoute(id, route)
                    showBarcode: vm.showBarcodes
                    barcodeWord: vm.barcodeWord
                    onEditBarcode: (id) => vm.editBarcode(id)
                    onChooseState: (kind, id, word) => vm.chooseState(kind, id, word)
                }
            }

            Column {
                objectName: "stock.empty"
                visible: list.count === 0
                anchors.centerIn: parent
                spacing: 12
                KitIcon { name: "inbox"; width: 56; height: 56; color: AppTokens.inkMuted; anchors.horizontalCenter: parent.horizontalCenter }
                Text {
                    text: Tr.t("No products found")
                    color: AppTokens.inkMuted
                    font.family: "Cairo"
                    font.pixelSize: 16
                    anchors.horizontalCenter: parent.horizontalCenter
                }
            }
        }
    }

    // The label bar of pick mode: how many are picked, all visible, print.
    Rectangle {
        id: labelBar
        objectName: "stock.stickers.bar"
        visible: vm.allowed && vm.picking
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: visible ? 80 : 0
        color: AppTokens.surface
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(AppTokens.inkMuted.r, AppTokens.inkMuted.g, AppTokens.inkMuted.b, 0.2) }
        Text {
            objectName: "stock.stickers.title"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            text: vm.labelBarTitle
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 16
            spacing: 8
            PosSecondaryButton {
                objectName: "stock.stickers.all"
                label: String(vm.visibleCount)
                icon: vm.allVisiblePicked ? "remove" : "check"
                hasAction: vm.visibleCount > 0
                onClicked: vm.pickAll()
            }
            PosPrimaryButton {
                objectName: "stock.stickers.print"
                label: vm.printStickerLabel
                icon: "print"
                hasAction: vm.pickedCount > 0
                onClicked: vm.printPicked()
            }
        }
    }
}
