import QtQuick
import QtQuick.Controls
import Velmora

// The full-pane chooser the More entries open: a grid of every category (or,
// browsing by letters, the letter grid given as `letterGrid`) under a header
// with the way back and the switch between the two modes. Picking a
// category filters the menu and returns to it; the back button returns
// without a change. The grid's rows snap and follow the text scale up to 1.3.
Item {
    id: tab
    objectName: "categories-tab"
    // The letter grid of letters mode (the alphabet index's).
    // A picked letter takes the cashier back to the sale page, as a card does.
    property Component letterGrid: Component { LetterGrid { onPicked: tabNav.returnToMenu() } }
    readonly property bool letters: tabNav.lettersMode
    readonly property real gridScale: CategorySizes.tabTextScale(ScreenUtil.textScale)
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true

    CategoryNavModel {
        id: tabNav
        till: SalePaneTill
    }
    Component.onCompleted: tabNav.loadOnce()

    AppLoadingIndicator {
        objectName: "categories-tab-loading"
        visible: tabNav.tabLook === 0
        anchors.centerIn: parent
    }
    Text {
        objectName: "categories-tab-message"
        visible: tabNav.tabLook === 1 || tabNav.tabLook === 2
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: tabNav.tabLook === 1 ? Tr.t("No internet connection") : tabNav.errorText
        color: AppTokens.inkMuted
        font.pixelSize: 16
    }

    Item {
        visible: tabNav.tabLook === 3
        anchors.fill: parent

        Item {
            id: header
            width: parent.width
            height: 60
            AbstractButton {
                id: back
                objectName: "categories-tab-back"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 44; height: 44
                focusPolicy: Qt.NoFocus
                ToolTip.visible: hovered
                ToolTip.text: Tr.t("menu.categories.back")
                Accessible.name: Tr.t("menu.categories.back")
                background: Rectangle { radius: 22; color: back.pressed ? ColorManager.selectedTint : "transparent" }
                contentItem: Item {
                    KitIcon {
                        anchors.centerIn: parent
                        width: 22; height: 22
                        name: "arrow_back"
                        color: AppTokens.ink
                        mirrored: Tr.isRtl
                    }
                }
                onClicked: tabNav.returnToMenu()
            }
            Text {
                objectName: "categories-tab-title"
                anchors.left: back.right
                anchors.leftMargin: 8
                anchors.right: toggle.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                text: tab.letters ? Tr.t("menu.categories.allLetters") : Tr.t("All Categories")
                font.pixelSize: 18; font.weight: Font.Bold
                color: AppTokens.ink
            }
            // The bar mode switch: categories, then letters.
            Rectangle {
                id: toggle
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: segments.implicitWidth + 4
                height: 40
                radius: 10
                color: "transparent"
                border.width: 1
                border.color: ColorManager.fieldBorderColor
                Row {
                    id: segments
                    x: 2; y: 2
                    Repeater {
                        model: [false, true]
                        AbstractButton {
                            id: segment
                            required property bool modelData
                            readonly property bool on: tab.letters === modelData
                            objectName: modelData ? "categories-tab-mode-letters" : "categories-tab-mode-categories"
                            height: 36
                            width: segmentText.implicitWidth + 28
                            focusPolicy: Qt.NoFocus
                            Accessible.name: segmentText.text
                            Accessible.checkable: true
                            Accessible.checked: on
                            background: Rectangle { radius: 8; color: segment.on ? ColorManager.blueMainColor : "transparent" }
                            contentItem: Text {
                                id: segmentText
                                text: Tr.t(segment.modelData ? "menu.mode.letters" : "menu.mode.categories")
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font.pixelSize: 13; font.weight: Font.DemiBold
                                color: segment.on ? "white" : PosNavColors.text
                            }
                            onClicked: tabNav.setLettersMode(segment.modelData)
                        }
                    }
                }
            }
        }

        Item {
            id: body
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            Loader {
                anchors.fill: parent
                active: tab.letters && tab.letterGrid !== null
                sourceComponent: tab.letterGrid
            }

            AppEmptyState {
                objectName: "categories-tab-empty"
                visible: !tab.letters && tabNav.listSize === 0
                anchors.centerIn: parent
                width: parent.width
                icon: "inbox"
                title: "All Categories"
                message: "Select Category"
            }

            AppPullToRefresh {
                visible: !tab.letters && tabNav.listSize > 0
                anchors.fill: parent
                flickable: grid
                onRefresh: { tabNav.reload(); done() }
                GridView {
                    id: grid
                    objectName: "categories-grid"
                    readonly property int columns: CategorySizes.tabColumns(body.width)
                    readonly property real rowExtent: CategorySizes.cardExtent(tab.gridScale)
                    readonly property real pitch: rowExtent + 8
                    readonly property real offset: contentY - originY
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    clip: true
                    cellWidth: (body.width - 24 + 8) / columns
                    cellHeight: pitch
                    flickableDirection: Flickable.VerticalFlick
                    boundsBehavior: Flickable.DragAndOvershootBounds
                    header: Item { width: 1; height: 12 }
                    footer: Item { width: 1; height: 4 }
                    model: tabNav.cards
                    function settleFrom(velocity) {
                        const t = CategorySizes.rowFlingTarget(offset, velocity, 0, Math.max(0, contentHeight - height), pitch)
                        if (isNaN(t)) return
                        cancelFlick()
                        settle.stop()
                        settle.to = t + originY
                        settle.start()
                    }
                    onFlickStarted: settleFrom(verticalVelocity)
                    onMovementEnded: if (!settle.running) settleFrom(0)
                    NumberAnimation { id: settle; target: grid; property: "contentY"; duration: 260; easing.type: Easing.OutCubic }
                    delegate: Item {
                        id: cell
                        required property int position
                        required property string categoryId
                        required property string label
                        required property bool selected
                        required property bool allEntry
                        required property string countText
                        required property bool countBox
                        width: grid.cellWidth
                        height: grid.cellHeight
                        CategoryCard {
                            objectName: "cat-card-" + cell.categoryId
                            x: 4
                            width: parent.width - 8
                            height: grid.rowExtent
                            label: cell.label
                            selected: cell.selected
                            allEntry: cell.allEntry
                            countText: cell.countText
                            countBox: cell.countBox
                            textScale: tab.gridScale
                            onClicked: tabNav.pickCard(cell.position)
                        }
                    }
                }
            }
        }
    }
}
