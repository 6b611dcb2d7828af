import QtQuick
import QtQuick.Controls
import Velmora

// One cart line: picture, name and subtitles, total, stepper. Swiping it
// sideways shows delete at the start edge and price, course and note at the
// end edge; a tap anywhere else opens the line editor. A line already on the
// server has no end pane: it is not sent again, so a note on it would vanish.
SwipeDelegate {
    id: line
    property int lineIndex
    property string rowKey
    property string name
    property string image
    property string addonsText
    property string note
    property string variantText
    property string courseText
    property string weightText
    property string totalText
    property string catalogPriceText
    property int quantity: 1
    property bool isServerLine: false
    property bool showCourseAction: false
    // The product needs a prescription: its badge shows under the name.
    property bool rxBadge: false
    signal minus()
    signal plus()
    signal removeLine()

    readonly property real endFactor: showCourseAction ? 0.66 : 0.44
    objectName: "cart-line-" + rowKey
    padding: 0
    implicitHeight: content.implicitHeight + 20
    swipe.left: Tr.isRtl ? (isServerLine ? null : endPane) : startPane
    swipe.right: Tr.isRtl ? startPane : (isServerLine ? null : endPane)
    onClicked: CartSheets.openLineEditor(lineIndex)

    background: Rectangle {
        radius: 12
        color: PosThemeController.isDark ? ColorManager.surfaceColor : "white"
        border.color: AppTokens.border
    }

    Component {
        id: startPane
        Rectangle {
            width: line.width * 0.18
            height: line.height
            anchors.left: Tr.isRtl ? undefined : parent.left
            anchors.right: Tr.isRtl ? parent.right : undefined
            radius: 12
            color: "#FF6666"
            Column {
                anchors.centerIn: parent
                spacing: 2
                CartGlyph { width: 22; height: 22; name: "delete"; color: "white"; anchors.horizontalCenter: parent.horizontalCenter }
                Text { text: Tr.t("posOrders.delete"); color: "white"; font.pixelSize: 12; anchors.horizontalCenter: parent.horizontalCenter }
            }
            MouseArea {
                objectName: "cart-line-delete-" + line.lineIndex
                anchors.fill: parent
                onClicked: { line.swipe.close(); line.removeLine() }
            }
        }
    }

    Component {
        id: endPane
        Row {
            id: pane
            height: line.height
            anchors.right: Tr.isRtl ? undefined : parent.right
            anchors.left: Tr.isRtl ? parent.left : undefined
            readonly property int actions: line.showCourseAction ? 3 : 2
            readonly property real cell: line.width * line.endFactor / actions
            Repeater {
                model: [
                    { "key": "price", "shown": true, "label": "priceSheet.action", "icon": "price", "tint": "#0F766E" },
                    { "key": "course", "shown": line.showCourseAction, "label": "courses.action", "icon": "restaurant", "tint": "#64748B" },
                    { "key": "note", "shown": true, "label": "Note", "icon": "note", "tint": ColorManager.blueMainColor }
                ]
                delegate: Rectangle {
                    required property var modelData
                    visible: modelData.shown
                    width: visible ? pane.cell : 0
                    height: pane.height
                    color: modelData.tint
                    Column {
                        anchors.centerIn: parent
                        spacing: 2
                        CartGlyph { width: 22; height: 22; name: modelData.icon; color: "white"; anchors.horizontalCenter: parent.horizontalCenter }
                        Text { text: Tr.t(modelData.label); color: "white"; font.pixelSize: 12; anchors.horizontalCenter: parent.horizontalCenter }
                    }
                    MouseArea {
                        objectName: "cart-line-" + modelData.key + "-" + line.lineIndex
                        anchors.fill: parent
                        onClicked: {
                            line.swipe.close()
                            if (modelData.key === "price") CartSheets.openLinePrice(line.lineIndex)
                            else if (modelData.key === "course") CartSheets.openCoursePicker(line.lineIndex)
                            else CartSheets.openLineNote(line.lineIndex)
                        }
                    }
                }
            }
        }
    }

    contentItem: Item {
        implicitHeight: content.implicitHeight
        Row {
            id: content
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Rectangle {
                width: 48; height: 48; radius: 10
                clip: true
                color: Qt.rgba(PosNavColors.text.r, PosNavColors.text.g, PosNavColors.text.b, 0.07)
                Text {
                    anchors.centerIn: parent
                    visible: picture.status !== Image.Ready
                    text: line.name.length > 0 ? line.name.charAt(0) : ""
                    color: PosNavColors.text
                    font.pixelSize: 18; font.weight: Font.Bold
                }
                Image {
                    id: picture
                    anchors.fill: parent
                    source: line.image
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
            }
            Column {
                id: texts
                width: content.width - 48 - stepper.width - 20
                spacing: 2
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: line.name
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: AppTokens.ink
                    font.pixelSize: 15; font.weight: Font.Medium
                }
                PharmacyTag { objectName: "cart-line-rx-" + line.rowKey; visible: line.rxBadge; fontSize: 11 }
                Text {
                    visible: line.addonsText.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: line.addonsText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: AppTokens.muted
                    font.pixelSize: 12
                }
                Rectangle {
                    objectName: "cart-line-note-" + line.rowKey
                    visible: line.note.length > 0
                    width: Math.min(parent.width, noteRow.implicitWidth + 12)
                    height: noteRow.implicitHeight + 6
                    radius: height / 2
                    color: Qt.rgba(AppTokens.warning.r, AppTokens.warning.g, AppTokens.warning.b, 0.14)
                    Row {
                        id: noteRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: 6
                        spacing: 4
                        CartGlyph { width: 14; height: 14; name: "note"; color: AppTokens.warningInk; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            width: Math.min(implicitWidth, texts.width - 30)
                            text: line.note
                            elide: Text.ElideRight
                            color: AppTokens.warningInk
                            font.pixelSize: 12
                        }
                    }
                }
                Text {
                    visible: line.variantText.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: line.variantText
                    elide: Text.ElideRight
                    color: AppTokens.muted
                    font.pixelSize: 11
                }
                Text {
                    visible: line.courseText.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: line.courseText
                    elide: Text.ElideRight
                    color: ColorManager.accentColor
                    font.pixelSize: 12
                }
                Text {
                    visible: line.weightText.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: line.weightText
                    elide: Text.ElideRight
                    color: AppTokens.ink
                    font.pixelSize: 12
                }
                // The kitchen state of the line goes here.
                KitchenLineChip {
                    objectName: "cart-line-kitchen-slot"
                    kitchen: CartControls.kitchen
                    lineIndex: line.lineIndex
                }
                Text {
                    objectName: "cart-line-total-" + line.rowKey
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: line.totalText
                    color: AppTokens.ink
                    font.pixelSize: 14; font.weight: Font.DemiBold
                }
                Row {
                    visible: line.catalogPriceText.length > 0
                    spacing: 0
                    Text { text: line.catalogPriceText; font.strikeout: true; color: AppTokens.muted; font.pixelSize: 12 }
                    Text { text: "  " + Tr.t("priceSheet.edited"); color: AppTokens.muted; font.pixelSize: 12 }
                }
            }
            CartQuantityStepper {
                id: stepper
                anchors.verticalCenter: parent.verticalCenter
                lineIndex: line.lineIndex
                quantity: line.quantity
                keySuffix: line.lineIndex
                onMinus: line.minus()
                onPlus: line.plus()
            }
        }
    }
}
