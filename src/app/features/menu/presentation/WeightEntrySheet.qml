import QtQuick
import QtQuick.Controls
import Velmora

// The weight entry sheet: the product and its unit price, the scale's
// state, weight or amount entry, the nudges, quick and recent weights, the
// estimated price and Confirm. All decisions are the sheet model's.
VoSheet {
    id: sheet
    objectName: "weight-sheet"
    property QtObject sheetModel
    readonly property var m: sheetModel
    onClosed: if (m) m.dismiss()

    Connections {
        target: sheet.m
        function onWeightTextSet(t) { weightInput.text = t; weightInput.cursorPosition = t.length }
    }

    component ModeTab: Rectangle {
        id: tab
        property string label
        property bool selected
        signal tapped()
        height: 44; radius: 10
        color: selected ? ColorManager.blueMainColor : ColorManager.bgLightColor
        Text { anchors.centerIn: parent; text: tab.label; font.pixelSize: 13; font.weight: Font.Medium
               color: tab.selected ? "white" : ColorManager.darkTextColor }
        TapHandler { onTapped: tab.tapped() }
    }
    component StepButton: Rectangle {
        id: step
        property string glyph
        signal tapped()
        width: 56; height: 56; radius: 8
        color: ColorManager.blueMainColor
        Text { anchors.centerIn: parent; text: step.glyph; color: "white"; font.pixelSize: 22; font.bold: true }
        TapHandler { onTapped: step.tapped() }
    }
    component WeightChip: Rectangle {
        id: chip
        property string label
        property string second
        property bool selected
        signal tapped()
        width: Math.max(88, chipColumn.implicitWidth + 24); height: Math.max(48, chipColumn.implicitHeight + 16)
        radius: 10
        color: selected ? Qt.rgba(0.1, 0.2, 0.4, 0.12) : ColorManager.bgLightColor
        border.color: selected ? ColorManager.blueMainColor : ColorManager.layoutPanelBorder
        Column {
            id: chipColumn
            anchors.centerIn: parent
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: chip.label; font.pixelSize: 13; font.weight: Font.Medium
                   color: chip.selected ? ColorManager.blueMainColor : ColorManager.darkTextColor }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: chip.second; font.pixelSize: 10; color: AppTokens.inkMuted }
        }
        TapHandler { onTapped: chip.tapped() }
    }

    Flickable {
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        width: sheet.width
        height: Math.min(content.implicitHeight, (sheet.parent ? sheet.parent.height : 800) * 0.9)
        clip: true
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: content
            x: 20
            width: sheet.width - 40
            spacing: 12
            topPadding: 10
            bottomPadding: 20
            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 4; radius: 2; color: AppTokens.border }
            Row {
                width: parent.width
                spacing: 8
                Text { objectName: "weight-name"; text: sheet.m ? sheet.m.name : ""; font.pixelSize: 18; font.bold: true
                       color: ColorManager.darkTextColor; elide: Text.ElideRight; width: Math.min(implicitWidth, parent.width * 0.6) }
                Text { objectName: "weight-settling"; visible: sheet.m && sheet.m.settling && !sheet.m.stable
                       anchors.verticalCenter: parent.verticalCenter
                       text: Tr.t("Waiting for the scale to settle…"); font.pixelSize: 12; color: AppTokens.inkMuted }
                Rectangle {
                    objectName: "weight-connected"
                    visible: sheet.m && sheet.m.stable
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 10; height: 22; width: connectedText.implicitWidth + 34
                    color: AppTokens.success
                    KitIcon { x: 6; anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: "check"; color: "white" }
                    Text { id: connectedText; x: 26; anchors.verticalCenter: parent.verticalCenter
                           text: Tr.t("Scale connected"); color: "white"; font.pixelSize: 12 }
                }
            }
            Text { objectName: "weight-unit-price"; width: parent.width; text: sheet.m ? sheet.m.unitPriceLine : ""; font.pixelSize: 14; color: AppTokens.inkMuted }
            Row {
                width: parent.width
                spacing: 8
                ModeTab { objectName: "weight-tab-weight"; width: (parent.width - 8) / 2; label: Tr.t("By weight")
                          selected: sheet.m && !sheet.m.amountMode; onTapped: sheet.m.amountMode = false }
                ModeTab { objectName: "weight-tab-amount"; width: (parent.width - 8) / 2; label: Tr.t("By amount")
                          selected: sheet.m && sheet.m.amountMode; onTapped: { sheet.m.amountMode = true; amountInput.forceActiveFocus() } }
            }
            Row {
                visible: sheet.m && !sheet.m.amountMode
                width: parent.width
                spacing: 8
                StepButton { objectName: "weight-minus"; glyph: "−"; onTapped: sheet.m.stepBy(-1) }
                Rectangle {
                    width: parent.width - 2 * 56 - 16; height: 56; radius: 10
                    color: ColorManager.cardColor; border.color: ColorManager.fieldBorderColor
                    TextInput {
                        id: weightInput
                        objectName: "weight-field"
                        anchors.fill: parent
                        anchors.rightMargin: 40
                        anchors.leftMargin: 40
                        horizontalAlignment: TextInput.AlignHCenter
                        verticalAlignment: TextInput.AlignVCenter
                        font.pixelSize: 22
                        color: ColorManager.darkTextColor
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d*$/ }
                        text: sheet.m ? sheet.m.weightText : ""
                        onTextEdited: sheet.m.typeWeight(text)
                        onAccepted: sheet.m.submitWeight(text)
                    }
                    Text { anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter
                           text: sheet.m ? sheet.m.unitLabel : ""; color: AppTokens.inkMuted; font.pixelSize: 14 }
                }
                StepButton { objectName: "weight-plus"; glyph: "+"; onTapped: sheet.m.stepBy(1) }
            }
            Rectangle {
                visible: sheet.m && sheet.m.amountMode
                width: parent.width; height: 56; radius: 10
                color: ColorManager.cardColor; border.color: ColorManager.fieldBorderColor
                Text { anchors.left: parent.left; anchors.leftMargin: 12; anchors.verticalCenter: parent.verticalCenter; text: Tr.t("Amount"); color: AppTokens.inkMuted; font.pixelSize: 13 }
                TextInput {
                    id: amountInput
                    objectName: "weight-amount-field"
                    anchors.fill: parent
                    anchors.leftMargin: 80; anchors.rightMargin: 60
                    verticalAlignment: TextInput.AlignVCenter
                    font.pixelSize: 20
                    color: ColorManager.darkTextColor
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d*$/ }
                    onTextEdited: sheet.m.typeAmount(text)
                }
                Text { anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter
                       text: sheet.m ? sheet.m.currencyLabel : ""; color: AppTokens.inkMuted; font.pixelSize: 14 }
            }
            Text { objectName: "weight-grams-hint"; visible: text.length > 0; text: sheet.m ? sheet.m.gramsHint : ""
                   color: ColorManager.blueMainColor; font.pixelSize: 13 }
            Row {
                visible: sheet.m && !sheet.m.amountMode
                width: parent.width
                spacing: 8
                Repeater {
                    model: ["-50g", "-100g", "+50g", "+100g"]
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        objectName: "weight-nudge-" + index
                        width: (parent.width - 24) / 4; height: 40; radius: 8
                        color: ColorManager.bgLightColor
                        Text { anchors.centerIn: parent; text: modelData; font.pixelSize: 12; color: ColorManager.darkTextColor }
                        TapHandler { onTapped: sheet.m.nudge(index) }
                    }
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: sheet.m ? sheet.m.quickChips : null
                    delegate: WeightChip {
                        required label
                        required selected
                        required property string priceLine
                        required property int index
                        objectName: "weight-chip-" + index
                        second: priceLine
                        onTapped: sheet.m.pickQuick(index)
                    }
                }
            }
            Text { visible: sheet.m && sheet.m.hasRecent; text: Tr.t("Recent"); font.pixelSize: 14; font.bold: true; color: ColorManager.darkTextColor }
            Flow {
                visible: sheet.m && sheet.m.hasRecent
                width: parent.width
                spacing: 8
                Repeater {
                    model: sheet.m ? sheet.m.recentChips : null
                    delegate: WeightChip {
                        required label
                        required selected
                        required property string priceLine
                        required property int index
                        objectName: "weight-recent-" + index
                        second: priceLine
                        onTapped: sheet.m.pickRecent(index)
                    }
                }
            }
            Rectangle {
                width: parent.width; height: 52; radius: 10
                color: ColorManager.bgLightColor
                Text { anchors.left: parent.left; anchors.leftMargin: 14; anchors.verticalCenter: parent.verticalCenter; text: Tr.t("Estimated price"); font.pixelSize: 14; color: AppTokens.inkMuted }
                Text { objectName: "weight-estimate"; anchors.right: parent.right; anchors.rightMargin: 14; anchors.verticalCenter: parent.verticalCenter
                       text: sheet.m ? sheet.m.estimatedPrice : ""; font.pixelSize: 18; font.bold: true; color: ColorManager.darkTextColor }
            }
            Rectangle {
                id: confirmButton
                objectName: "weight-confirm"
                readonly property bool enabledNow: sheet.m && sheet.m.canConfirm
                width: parent.width; height: 60; radius: 12
                color: enabledNow ? ColorManager.blueMainColor : ColorManager.mediumGreyColor
                Text { anchors.centerIn: parent; text: Tr.t("Confirm"); color: "white"; font.pixelSize: 16; font.bold: true }
                TapHandler { enabled: confirmButton.enabledNow; onTapped: sheet.m.confirm() }
            }
        }
    }
}
