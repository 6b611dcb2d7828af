import QtQuick
import QtQuick.Controls
import Velmora

// The navigation above the products in the top placement: the tool bar,
// then, browsing by category, a scrolling row of category chips ending in a
// More chip that opens the categories tab. A fling settles on a chip, the
// chevrons and the mouse wheel scroll it sideways, the ends fade out. It
// keeps its scroll and selection while the pane hides it.
Item {
    id: strip
    property MenuPaneModel pane
    property bool sideFits: true
    readonly property bool letters: stripNav.lettersMode
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property real inset: 36
    property bool canBack: false
    property bool canForward: false
    implicitHeight: 52
    height: implicitHeight

    CategoryNavModel {
        id: stripNav
        till: SalePaneTill
    }
    Component.onCompleted: {
        stripNav.loadIfMissing()
        Qt.callLater(strip.updateAffordance)
    }
    // A category filter never narrows the letters.
    Connections {
        target: stripNav
        function onChanged() {
            if (strip.letters) Qt.callLater(stripNav.clearCategoryForLetters)
            Qt.callLater(strip.updateAffordance)
        }
        function onModeChanged() { if (strip.letters) Qt.callLater(stripNav.clearCategoryForLetters) }
    }
    Connections {
        target: strip.pane ? strip.pane.prefs : null
        function onLetterChanged() { if (strip.letters) stripNav.clearCategoryForLetters() }
    }

    // Offsets measured from the strip's start edge (the right one in
    // right-to-left layouts), 0 .. contentWidth - width.
    function startPixels() {
        return rtl ? chipList.originX + chipList.contentWidth - chipList.width - chipList.contentX
                   : chipList.contentX - chipList.originX
    }
    function contentXFor(p) {
        return rtl ? chipList.originX + chipList.contentWidth - chipList.width - p : chipList.originX + p
    }
    function maxPixels() { return Math.max(0, chipList.contentWidth - chipList.width) }
    function updateAffordance() {
        const p = startPixels(), max = maxPixels()
        const back = p > 1, forward = p < max - 1
        if (back !== canBack) canBack = back
        if (forward !== canForward) canForward = forward
    }
    // A right-to-left list places its origin anew once it has laid out at
    // the new offset: the jump is made again on the settled extents.
    function jumpTo(p) {
        chipList.forceLayout()
        const target = Math.max(0, Math.min(maxPixels(), p))
        chipList.contentX = contentXFor(target)
        chipList.forceLayout()
        chipList.contentX = contentXFor(Math.max(0, Math.min(maxPixels(), target)))
    }
    function scrollBy(delta) {
        slide.stop()
        slide.to = contentXFor(Math.max(0, Math.min(maxPixels(), startPixels() + delta)))
        slide.start()
    }
    function chipOffsets() {
        const out = []
        for (let i = 0; i < chipList.count; ++i) {
            const it = chipList.itemAtIndex(i)
            if (!it) continue
            out.push(rtl ? chipList.originX + chipList.contentWidth - it.x - it.width - inset
                         : it.x - chipList.originX - inset)
        }
        return out
    }
    function settleFrom(velocity) {
        const t = CategorySizes.chipFlingTarget(startPixels(), rtl ? -velocity : velocity, 0, maxPixels(), chipOffsets())
        if (isNaN(t)) return
        chipList.cancelFlick()
        settle.stop()
        settle.to = contentXFor(t)
        settle.start()
    }
    NumberAnimation { id: slide; target: chipList; property: "contentX"; duration: 200; easing.type: Easing.OutCubic }
    NumberAnimation { id: settle; target: chipList; property: "contentX"; duration: 260; easing.type: Easing.OutCubic }

    Row {
        id: row
        anchors.fill: parent
        spacing: 6
        CategoryNavTools {
            id: tools
            y: (strip.height - height) / 2
            stacked: false
            sideFits: strip.sideFits
            prefs: strip.pane ? strip.pane.prefs : null
            onUsed: if (strip.pane) strip.pane.refocusSearch()
        }
        Item {
            id: chipArea
            width: Math.max(0, strip.width - tools.width - row.spacing)
            height: strip.height
            visible: !strip.letters

            // Categories still loading and none held: a small ring.
            BusyIndicator {
                objectName: "cat-strip-loading"
                visible: !stripNav.hasList && stripNav.loadState === 1
                running: visible
                anchors.centerIn: parent
                width: 22; height: 22
            }
            Text {
                objectName: "cat-strip-error"
                visible: !stripNav.hasList && stripNav.errorText.length > 0
                anchors.fill: parent
                anchors.leftMargin: 16; anchors.rightMargin: 16
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: stripNav.errorText
                color: AppTokens.inkMuted
                font.pixelSize: 13
            }

            ListView {
                id: chipList
                objectName: "cat-strip"
                visible: stripNav.hasList
                anchors.fill: parent
                anchors.bottomMargin: 10
                orientation: ListView.Horizontal
                spacing: 10
                // Every chip is made (a store lists at most 100), so the
                // strip knows its true length and every chip's place.
                cacheBuffer: 20000
                clip: true
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.DragAndOvershootBounds
                model: stripNav.chips
                readonly property bool still: NavFeedback ? NavFeedback.reduceMotion() : false
                header: Item { width: strip.inset; height: 1 }
                footer: Item {
                    width: 10 + moreChip.width + strip.inset
                    height: chipList.height
                    SelectedScale {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        selected: false
                        reduceMotion: NavFeedback ? NavFeedback.reduceMotion() : false
                        CustomButtonBorder {
                            id: moreChip
                            objectName: "cat-more"
                            label: Tr.t("menu.categories.more")
                            TapHandler { onTapped: stripNav.openTab() }
                        }
                    }
                }
                // A chip is the pill itself, scaled about its centre when
                // selected: every chip is made, so each item it saves counts.
                delegate: CustomButtonBorder {
                    id: pill
                    required property int index
                    required property int position
                    required property string categoryId
                    required label
                    required selected
                    objectName: "cat-chip-" + pill.categoryId
                    y: (chipList.height - height) / 2
                    scale: pill.selected ? 1.06 : 1.0
                    Behavior on scale { enabled: !chipList.still; NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
                    Accessible.role: Accessible.Button
                    Accessible.name: pill.label
                }
                // One handler finds the chip under a tap: a handler in every
                // chip weighed more than a kilobyte each.
                TapHandler {
                    onTapped: function(eventPoint) {
                        const p = chipList.contentItem.mapFromItem(null, eventPoint.scenePosition)
                        const chip = chipList.itemAt(p.x, p.y)
                        if (chip) stripNav.pickChip(chip.position)
                    }
                }
                ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AlwaysOn; height: 4 }
                onContentXChanged: strip.updateAffordance()
                onContentWidthChanged: strip.updateAffordance()
                onWidthChanged: strip.updateAffordance()
                onFlickStarted: strip.settleFrom(horizontalVelocity)
                onMovementEnded: if (!settle.running) strip.settleFrom(0)
            }
            // A plain mouse wheel scrolls the strip sideways at once.
            MouseArea {
                anchors.fill: chipList
                acceptedButtons: Qt.NoButton
                onWheel: function(wheel) {
                    const d = wheel.pixelDelta.y !== 0 ? -wheel.pixelDelta.y
                            : wheel.angleDelta.y !== 0 ? -wheel.angleDelta.y
                            : wheel.pixelDelta.x !== 0 ? -wheel.pixelDelta.x : -wheel.angleDelta.x
                    slide.stop()
                    strip.jumpTo(strip.startPixels() + d)
                }
            }
            CategoryStripEdge {
                visible: stripNav.hasList
                anchors.left: chipList.left
                anchors.top: chipList.top
                anchors.bottom: chipList.bottom
                opaqueLeft: true
            }
            CategoryStripEdge {
                visible: stripNav.hasList
                anchors.right: chipList.right
                anchors.top: chipList.top
                anchors.bottom: chipList.bottom
                opaqueLeft: false
            }
            CategoryStripChevron {
                objectName: "cat-scroll-back"
                visible: stripNav.hasList && strip.canBack
                anchors.left: chipList.left
                anchors.verticalCenter: chipList.verticalCenter
                pointsLeft: !strip.rtl
                tip: Tr.t("menu.categories.scrollBack")
                onClicked: strip.scrollBy(-120)
            }
            CategoryStripChevron {
                objectName: "cat-scroll-forward"
                visible: stripNav.hasList && strip.canForward
                anchors.right: chipList.right
                anchors.verticalCenter: chipList.verticalCenter
                pointsLeft: strip.rtl
                tip: Tr.t("menu.categories.scrollForward")
                onClicked: strip.scrollBy(120)
            }
        }
    }
}
