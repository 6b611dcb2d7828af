import QtQuick
import QtQuick.Controls
import Velmora

// The long-press sheet of a menu tile: the product's name and its actions.
// Tapping a tile closes the sheet with the tile's answer.
VoSheet {
    id: sheet
    objectName: "stopProductSheet"
    property QtObject sheetModel
    onClosed: if (sheetModel) sheetModel.dismiss()

    Flickable {
        // The sheet sits on the window's overlay, out of reach of the
        // mirroring the screen under it inherits.
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        width: sheet.width
        height: Math.min(content.implicitHeight, (sheet.parent ? sheet.parent.height : 800) * 0.85)
        clip: true
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: content
            width: sheet.width
            spacing: 4
            topPadding: 20
            bottomPadding: 20
            Text {
                objectName: "stopProductSheet.title"
                x: 20
                width: parent.width - 40
                text: sheet.sheetModel ? sheet.sheetModel.title : ""
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: ColorManager.blueMainColor
                font.family: "Cairo"
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            Repeater {
                model: sheet.sheetModel
                delegate: Rectangle {
                    required property string tileKey
                    required property string answer
                    required property string label
                    required property string detail
                    required property string icon
                    required property string tint
                    required property bool usable
                    objectName: tileKey
                    width: content.width
                    height: 60
                    color: tap.pressed ? Qt.rgba(0, 0, 0, 0.05) : "transparent"
                    opacity: usable ? 1 : 0.45
                    KitIcon {
                        id: glyph
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24; height: 24
                        name: icon
                        color: tint.length > 0 ? tint : ColorManager.blueMainColor
                    }
                    Column {
                        anchors.left: glyph.right
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            text: label
                            horizontalAlignment: Text.AlignLeft
                            color: AppTokens.ink
                            font.family: "Cairo"
                            font.pixelSize: 16
                        }
                        Text {
                            width: parent.width
                            visible: detail.length > 0
                            text: detail
                            horizontalAlignment: Text.AlignLeft
                            color: AppTokens.inkMuted
                            font.family: "Cairo"
                            font.pixelSize: 13
                        }
                    }
                    MouseArea {
                        id: tap
                        anchors.fill: parent
                        enabled: usable
                        onClicked: { sheet.sheetModel.choose(answer); sheet.close() }
                    }
                }
            }
        }
    }
}
