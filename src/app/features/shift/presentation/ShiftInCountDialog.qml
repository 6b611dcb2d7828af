import QtQuick
import QtQuick.Controls
import Velmora

// The drawer is being counted: back to selling (the shift resumed), or on
// to finish the close. Answers "resumed" or "close"; dismissed gives none.
VoDialogPopup {
    id: dlg
    objectName: "shift.inCount"
    property QtObject reply
    property var model
    onFinished: (value) => { if (reply) reply.take(value) }
    Connections {
        target: dlg.model
        ignoreUnknownSignals: true
        function onResumed() { dlg.closeWith("resumed") }
    }
    VoDialog {
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        icon: "lock"
        tone: "warning"
        title: Tr.t("shift.inCount.title")
        primaryLabel: Tr.t("shift.inCount.resume")
        primaryKey: "shift.inCount.resume"
        busy: dlg.model ? dlg.model.busy : false
        secondaryLabel: Tr.t("shift.inCount.finish")
        onPrimaryClicked: if (dlg.model) dlg.model.resume()
        onSecondaryClicked: if (!(dlg.model && dlg.model.busy)) dlg.closeWith("close")
        onCloseClicked: dlg.closeWith(undefined)
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        Column {
            width: parent ? parent.width : 460
            spacing: 8
            Text {
                objectName: "shift.inCount.message"
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                text: dlg.model ? dlg.model.message : ""
                color: VoDialogKit.colors.body
                font.family: "Cairo"; font.pixelSize: 15
            }
            Text {
                objectName: "shift.inCount.inline"
                visible: text.length > 0
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                text: dlg.model ? dlg.model.inlineError : ""
                color: VoDialogKit.tone("danger")
                font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
            }
        }
    }
}
