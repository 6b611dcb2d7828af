import QtQuick
import QtQuick.Controls
import Velmora

// The course picker of a cart line, shown while the till's picker is open:
// no course or the courses 1 to 4 as chips; a chip applies its course, a
// tap outside or Escape leaves the line as it was. Placed once over the pages.
Item {
    id: hostView
    anchors.fill: parent
    property QtObject picker: null

    Loader {
        anchors.fill: parent
        active: hostView.picker !== null && hostView.picker.shown
        sourceComponent: VoDialogPopup {
            id: dlg
            parent: hostView
            Component.onCompleted: open()
            onFinished: hostView.picker.dismiss()
            VoDialog {
                objectName: "course.picker"
                width: Math.min(480, hostView.width - 48)
                title: Tr.t("courses.pickTitle")
                message: Tr.t("courses.pickHint")
                icon: "restaurant"
                closeButton: false
                LayoutMirroring.enabled: I18n.isRtl
                LayoutMirroring.childrenInherit: true
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: hostView.picker.chips
                        delegate: VoChoiceChip {
                            required property int value
                            required property string label
                            required property bool selected
                            objectName: "course.pick." + value
                            icon: value === 0 ? "remove" : "restaurant"
                            onTapped: hostView.picker.choose(value)
                        }
                    }
                }
            }
        }
    }
}
