import QtQuick
import Velmora

// The switch between browsing the menu by categories and by letters, for
// the head of the categories page. Choosing a segment always sets its mode,
// so choosing "Letters" again still clears the picked letter and takes the
// products back to the top.
Rectangle {
    id: toggle
    objectName: "bar-mode-toggle"
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true
    readonly property bool letters: modeModel.lettersMode
    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    radius: 10
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(PosNavColors.text.r, PosNavColors.text.g, PosNavColors.text.b, 0.35)

    LetterGridModel { id: modeModel; till: SalePaneTill; withCards: false }

    component Segment: Rectangle {
        id: seg
        property string label
        property bool selected
        signal tapped()
        readonly property bool darkTheme: PosThemeController.isDark
        implicitWidth: Math.max(48, segText.implicitWidth + 20)
        implicitHeight: 44
        radius: 8
        color: selected ? (darkTheme ? "white" : ColorManager.brandFill) : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.checkable: true
        Accessible.checked: selected
        Text {
            id: segText
            anchors.centerIn: parent
            text: seg.label
            font.pixelSize: 12
            font.weight: seg.selected ? 700 : 500
            color: seg.selected ? (seg.darkTheme ? ColorManager.navyColor : "white") : AppTokens.inkMuted
        }
        MouseArea { anchors.fill: parent; onClicked: seg.tapped() }
    }

    Row {
        id: segments
        x: 2; y: 2
        Segment {
            objectName: "bar-mode-categories"
            label: Tr.t("letters.segment.categories")
            selected: !toggle.letters
            onTapped: modeModel.setLettersMode(false)
        }
        Segment {
            objectName: "bar-mode-letters"
            label: Tr.t("letters.segment.letters")
            selected: toggle.letters
            onTapped: modeModel.setLettersMode(true)
        }
    }
}
