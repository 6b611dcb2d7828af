import QtQuick
import Velmora

// While the seam is dragged: a tick pair at each snap width (bright where
// the snap fits), the preview line and its share of the room in percent.
// Widths are measured from the cart's edge of the row.
Item {
    id: guide
    property bool shown: false
    property bool rtl: Tr.isRtl
    property real previewWidth: 0
    property string percent
    property var snapWidths: [0, 0, 0]
    property var snapAllowed: [true, false, false]
    property color accent: ColorManager.accentColor
    property color line: ColorManager.borderOr("#CBD3E1")
    visible: shown
    enabled: false
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function xFor(cartWidth) {
        const at = cartWidth + 12
        return rtl ? at : width - at
    }

    Repeater {
        model: 3
        Item {
            required property int index
            readonly property color tint: guide.snapAllowed[index]
                                          ? Qt.rgba(guide.accent.r, guide.accent.g, guide.accent.b, 0.55)
                                          : guide.line
            x: guide.xFor(guide.snapWidths[index]) - 1
            width: 2
            height: guide.height
            Rectangle { y: 6; width: 2; height: 16; radius: 1; color: parent.tint }
            Rectangle { y: parent.height - 22; width: 2; height: 16; radius: 1; color: parent.tint }
        }
    }

    Rectangle {
        objectName: "cart-drag-preview"
        x: guide.xFor(guide.previewWidth) - 1
        width: 2
        height: guide.height
        color: guide.accent
    }
    Rectangle {
        objectName: "cart-drag-percent"
        readonly property alias text: percentText.text
        x: guide.xFor(guide.previewWidth) - width / 2
        y: 44 - height / 2
        width: percentText.implicitWidth + 16
        height: percentText.implicitHeight + 8
        radius: 8
        color: guide.accent
        Text {
            id: percentText
            anchors.centerIn: parent
            text: guide.percent
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: Font.ExtraBold
            color: PosThemeController.isDark ? "#0B2265" : "white"
        }
    }
}
