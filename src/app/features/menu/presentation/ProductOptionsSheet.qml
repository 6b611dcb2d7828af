import QtQuick
import QtQuick.Controls
import Velmora

// The product options sheet: a header that does not scroll (drag handle and
// title; dragging it resizes the sheet between its extents and, well below
// the smallest, closes it), the sections that scroll (size, colour, weight,
// sell unit, add-on groups, quantity, note) and the footer with the total
// and the confirm button. Every rule is the model's (sheetModel); closing
// without a confirm finishes it with nothing.
Popup {
    id: sheet
    objectName: "product-options-sheet"
    property ProductOptionsSheetModel sheetModel
    readonly property var m: sheetModel
    property real extent: m ? m.openExtent : 0.5
    property real dragStart: extent
    property real rawExtent: extent
    readonly property real screenHeight: parent ? parent.height : 800

    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    padding: 0
    margins: 0
    width: VoDialogKit.sheetMaxWidth(parent ? parent.width : 840, false)
    height: screenHeight * extent
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    Overlay.modal: Rectangle { color: VoDialogKit.barrierColor }
    onClosed: if (m) m.dismiss()

    background: Rectangle {
        color: VoDialogKit.colors.surface
        radius: 24
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 24; color: parent.color }
    }

    function scrollToBlock(index) {
        const block = groupRepeater.itemAt(index)
        if (!block) return
        const y = block.mapToItem(sections, 0, 0).y
        const target = Math.max(0, Math.min(y - body.height * 0.1, body.contentHeight - body.height))
        scroll.to = target
        scroll.restart()
    }
    Connections {
        target: sheet.m
        function onScrollToGroup(index) { sheet.scrollToBlock(index) }
    }

    contentItem: Item {
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true

        Item {
            id: header
            objectName: "options-header"
            width: parent.width
            height: titleText.implicitHeight + 34
            Rectangle {
                width: 40; height: 4; radius: 2
                y: 10
                anchors.horizontalCenter: parent.horizontalCenter
                color: ColorManager.mediumGreyColor
            }
            Text {
                id: titleText
                objectName: "options-title"
                x: 20; y: 22
                width: parent.width - 40
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: sheet.m ? sheet.m.title : ""
                color: ColorManager.darkTextColor
                font.pixelSize: 16; font.weight: Font.Medium
            }
            DragHandler {
                target: null
                xAxis.enabled: false
                onActiveChanged: {
                    if (active) {
                        sheet.dragStart = sheet.extent
                    } else if (sheet.m && sheet.m.dismissesAt(sheet.rawExtent)) {
                        sheet.close()
                    }
                }
                onTranslationChanged: {
                    if (!active || !sheet.m) return
                    sheet.rawExtent = sheet.dragStart - translation.y / sheet.screenHeight
                    sheet.extent = sheet.m.clampExtent(sheet.rawExtent)
                }
            }
        }

        Flickable {
            id: body
            objectName: "options-body"
            anchors.top: header.bottom
            anchors.bottom: footer.top
            width: parent.width
            clip: true
            contentWidth: width
            contentHeight: sections.implicitHeight + 16
            boundsBehavior: Flickable.StopAtBounds
            NumberAnimation { id: scroll; target: body; property: "contentY"; duration: 250; easing.type: Easing.OutCubic }

            Column {
                id: sections
                x: 20
                width: body.width - 40
                spacing: 18

                Column {
                    objectName: "options-sizes"
                    visible: sheet.m && sheet.m.showSizes
                    width: parent.width
                    spacing: 8
                    OptionsSectionTitle { text: Tr.t("Select size") }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: sheet.m ? sheet.m.sizes : null
                            delegate: OptionsChip {
                                required property string key
                                required label
                                required second
                                required selected
                                required disabled
                                objectName: "options-size-" + key
                                onClicked: sheet.m.chooseSize(key)
                            }
                        }
                    }
                }

                Column {
                    objectName: "options-colors"
                    visible: sheet.m && sheet.m.showColors
                    width: parent.width
                    spacing: 8
                    OptionsSectionTitle { text: Tr.t("Select color") }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: sheet.m ? sheet.m.colors : null
                            delegate: OptionsChip {
                                required property string key
                                required label
                                required second
                                required selected
                                required disabled
                                objectName: "options-color-" + key
                                onClicked: sheet.m.chooseColor(key)
                            }
                        }
                    }
                }

                Column {
                    id: weightSection
                    objectName: "options-weight"
                    visible: sheet.m && sheet.m.showWeight
                    width: parent.width
                    spacing: 10
                    readonly property bool byAmount: sheet.m && sheet.m.byAmount
                    Item {
                        width: parent.width
                        height: Math.max(weightTitle.implicitHeight, scalePill.height)
                        OptionsSectionTitle { id: weightTitle; width: undefined; text: Tr.t("Enter weight"); anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            objectName: "options-scale-settling"
                            visible: sheet.m && sheet.m.scaleStatus === "settling"
                            anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                            text: Tr.t("Waiting for the scale to settle…")
                            color: AppTokens.muted
                            font.pixelSize: 12
                        }
                        Rectangle {
                            id: scalePill
                            objectName: "options-scale-connected"
                            visible: sheet.m && sheet.m.scaleStatus === "stable"
                            anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                            radius: 12
                            height: 24
                            width: pillText.implicitWidth + 34
                            color: Qt.rgba(0.02, 0.47, 0.34, 0.12)
                            Rectangle { x: 10; anchors.verticalCenter: parent.verticalCenter; width: 10; height: 6; radius: 2; color: AppTokens.success }
                            Text { id: pillText; x: 26; anchors.verticalCenter: parent.verticalCenter; text: Tr.t("Scale connected"); color: AppTokens.success; font.pixelSize: 12 }
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: 8
                        OptionsModeTab {
                            objectName: "options-mode-weight"
                            width: (parent.width - 8) / 2
                            label: Tr.t("By weight")
                            selected: !weightSection.byAmount
                            onClicked: sheet.m.setByAmount(false)
                        }
                        OptionsModeTab {
                            objectName: "options-mode-amount"
                            width: (parent.width - 8) / 2
                            label: Tr.t("By amount")
                            selected: weightSection.byAmount
                            onClicked: sheet.m.setByAmount(true)
                        }
                    }
                    TextField {
                        id: amountField
                        objectName: "options-amount"
                        visible: weightSection.byAmount
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, 280)
                        horizontalAlignment: Text.AlignHCenter
                        placeholderText: Tr.t("Amount") + " (" + (sheet.m ? sheet.m.currencySuffix : "") + ")"
                        text: sheet.m ? sheet.m.amountText : ""
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d*$/ }
                        onTextEdited: sheet.m.amountEdited(text)
                    }
                    Row {
                        visible: !weightSection.byAmount
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 10
                        OptionsStepButton { objectName: "options-weight-minus"; plus: false; onClicked: sheet.m.stepWeight(-1) }
                        TextField {
                            id: weightField
                            objectName: "options-weight-field"
                            property string typed: ""
                            width: 160; height: 56
                            horizontalAlignment: Text.AlignHCenter
                            text: sheet.m ? sheet.m.weightText : ""
                            rightPadding: unitText.implicitWidth + 16
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d*$/ }
                            onTextEdited: { typed = text; sheet.m.weightEdited(text) }
                            onAccepted: sheet.m.weightSubmitted()
                            Text {
                                id: unitText
                                anchors.right: parent.right; anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: sheet.m ? sheet.m.unitLabel : ""
                                color: AppTokens.muted
                                font.pixelSize: 13
                            }
                            Connections {
                                target: sheet.m
                                // A weight the sheet set (not the one typed) puts the caret after it.
                                function onWeightTextChanged() {
                                    if (sheet.m.weightText !== weightField.typed) weightField.cursorPosition = weightField.text.length
                                }
                            }
                        }
                        OptionsStepButton { objectName: "options-weight-plus"; plus: true; onClicked: sheet.m.stepWeight(1) }
                    }
                    Text {
                        objectName: "options-grams-line"
                        visible: !weightSection.byAmount && text.length > 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: sheet.m ? sheet.m.gramsLine : ""
                        color: AppTokens.muted
                        font.pixelSize: 12
                    }
                    Row {
                        visible: !weightSection.byAmount
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: ["-50g", "-100g", "+50g", "+100g"]
                            delegate: OptionsNudgeButton {
                                required property int index
                                required property string modelData
                                objectName: "options-nudge-" + index
                                width: (parent.width - 24) / 4
                                label: modelData
                                onClicked: sheet.m.nudgeWeight(index)
                            }
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: sheet.m ? sheet.m.quickWeights : null
                            delegate: OptionsChip {
                                required property string key
                                required label
                                required second
                                required selected
                                required disabled
                                objectName: "options-quick-weight-" + key
                                onClicked: sheet.m.pickWeight(key)
                            }
                        }
                    }
                    OptionsSectionTitle {
                        visible: sheet.m && sheet.m.recentWeights.count > 0
                        text: Tr.t("Recent")
                    }
                    Flow {
                        visible: sheet.m && sheet.m.recentWeights.count > 0
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: sheet.m ? sheet.m.recentWeights : null
                            delegate: OptionsChip {
                                required property string key
                                required label
                                required second
                                required selected
                                required disabled
                                objectName: "options-recent-weight-" + key
                                onClicked: sheet.m.pickWeight(key)
                            }
                        }
                    }
                }

                Column {
                    objectName: "options-units"
                    visible: sheet.m && sheet.m.showSellUnits
                    width: parent.width
                    spacing: 8
                    OptionsSectionTitle { text: Tr.t("Select unit") }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: sheet.m ? sheet.m.sellUnits : null
                            delegate: OptionsChip {
                                required property string key
                                required label
                                required second
                                required selected
                                required disabled
                                objectName: "options-unit-" + (key.length > 0 ? key : "base")
                                onClicked: sheet.m.chooseSellUnit(key)
                            }
                        }
                    }
                }

                Repeater {
                    id: groupRepeater
                    model: sheet.m ? sheet.m.groups : null
                    delegate: AddOnGroupBlock {
                        required groupId
                        required name
                        required badge
                        required unmet
                        required isRequired
                        required remaining
                        required counter
                        required flash
                        required maxReached
                        required options
                        width: sections.width
                        onOptionTapped: (optionId) => sheet.m.toggleAddon(groupId, optionId)
                    }
                }

                Column {
                    width: parent.width
                    spacing: 8
                    OptionsSectionTitle { text: Tr.t("Quantity") }
                    Row {
                        width: parent.width
                        spacing: 16
                        OptionsStepButton { objectName: "options-qty-minus"; plus: false; onClicked: sheet.m.lowerQuantity() }
                        Text {
                            objectName: "options-qty"
                            width: 48
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: sheet.m ? sheet.m.quantity : 1
                            color: ColorManager.darkTextColor
                            font.pixelSize: 18; font.weight: Font.Medium
                        }
                        OptionsStepButton { objectName: "options-qty-plus"; plus: true; onClicked: sheet.m.raiseQuantity() }
                    }
                }

                Column {
                    width: parent.width
                    spacing: 8
                    OptionsSectionTitle { text: Tr.t("Note") }
                    TextArea {
                        objectName: "options-note"
                        width: parent.width
                        wrapMode: TextEdit.Wrap
                        placeholderText: Tr.t("Note")
                        text: sheet.m ? sheet.m.note : ""
                        height: Math.min(Math.max(implicitHeight, 44), 96)
                        onTextChanged: if (sheet.m && text !== sheet.m.note) sheet.m.setNote(text)
                    }
                }
            }
        }

        Column {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            padding: 20
            topPadding: 10
            spacing: 10
            Rectangle {
                width: parent.width - 40
                height: totalColumn.implicitHeight + 20
                radius: 12
                color: ColorManager.bgLightColor
                Column {
                    id: totalColumn
                    x: 14; y: 10
                    width: parent.width - 28
                    spacing: 2
                    Item {
                        width: parent.width
                        height: totalValue.implicitHeight
                        Text {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: Tr.t("Total")
                            color: ColorManager.darkTextColor
                            font.pixelSize: 14
                        }
                        Text {
                            id: totalValue
                            objectName: "options-total"
                            anchors.right: parent.right
                            text: sheet.m ? sheet.m.totalText : ""
                            color: ColorManager.darkTextColor
                            font.pixelSize: 16; font.weight: Font.Medium
                        }
                    }
                    Text {
                        objectName: "options-breakdown"
                        visible: text.length > 0
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: sheet.m ? sheet.m.breakdownText : ""
                        color: AppTokens.muted
                        font.pixelSize: 12
                    }
                }
            }
            AbstractButton {
                objectName: "options-confirm"
                width: parent.width - 40
                height: 60
                focusPolicy: Qt.NoFocus
                enabled: sheet.m && sheet.m.confirmEnabled
                onClicked: sheet.m.pressConfirm()
                background: Rectangle {
                    radius: 12
                    color: sheet.m && sheet.m.canConfirm ? AppTokens.brand : ColorManager.mediumGreyColor
                }
                contentItem: Text {
                    objectName: "options-confirm-label"
                    text: sheet.m ? sheet.m.confirmLabel : ""
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 16; font.weight: Font.Medium
                }
            }
        }
    }
}
