import QtQuick
import QtQuick.Controls
import Velmora

// The receipt's pages in a dialog three quarters of the window wide and
// 85 % of its height, one under the other on a grey desk, with a "Close"
// button at the end of the bottom row. Everything it does is its state
// holder's (`preview`).
Popup {
    id: popup
    property ReceiptPreviewState preview: null

    anchors.centerIn: parent
    width: (parent ? parent.width : 800) * 0.75
    height: (parent ? parent.height : 600) * 0.85
    modal: true
    dim: true
    focus: true
    padding: 0
    // Over the paid success card it was opened from.
    z: 20
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { radius: 16; color: ColorManager.surfaceColor }
    Component.onCompleted: Qt.callLater(function() { popup.open() })
    onClosed: if (popup.preview) popup.preview.close()

    contentItem: Item {
        objectName: "receipt-preview"
        // A popup sits in the window's overlay, outside the root's mirroring.
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true

        Rectangle {
            id: desk
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: bottomRow.top
            anchors.margins: 16
            radius: 8
            color: "#E5E7EB"
            clip: true

            Flickable {
                id: pageList
                objectName: "receipt-preview-pages"
                anchors.fill: parent
                anchors.margins: 16
                contentWidth: width
                contentHeight: pageColumn.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: pageColumn
                    width: pageList.width
                    spacing: 16
                    Repeater {
                        model: popup.preview ? popup.preview.pages : null
                        delegate: Item {
                            required property int pageIndex
                            required property var pageImage
                            required property int pageWidth
                            required property int pageHeight
                            width: pageColumn.width
                            // Never wider than drawn (two pixels a point), nor than the desk.
                            readonly property real shownWidth: Math.min(pageColumn.width, pageWidth)
                            height: pageWidth > 0 ? shownWidth * pageHeight / pageWidth : 0
                            ReceiptPageImage {
                                objectName: "receipt-preview-page-" + parent.pageIndex
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: parent.shownWidth
                                height: parent.height
                                image: parent.pageImage
                            }
                        }
                    }
                }
            }
        }

        Item {
            id: bottomRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            height: 48

            Rectangle {
                objectName: "receipt-preview-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(120, closeText.implicitWidth + 40)
                height: 48
                radius: 12
                color: "transparent"
                border.color: ColorManager.borderOr("#CBD3E1")
                Text {
                    id: closeText
                    anchors.centerIn: parent
                    text: Tr.t("receiptPreview.close")
                    font.pixelSize: 16
                    color: ColorManager.darkTextColor
                }
                TapHandler { onTapped: popup.close() }
            }
        }
    }
}
