import QtQuick
import QtQuick.Controls
import Velmora

// The sign-out guard's two dialogs. "ask": sync now (result "sync"), back
// or outside (none), and for the owner "Sign out anyway" ("force"). "typed":
// the owner types the number of operations that would be lost; "Sign out"
// (true) is enabled only while it matches.
VoDialogPopup {
    id: dlg
    property string mode: "ask"
    property string title
    property string message
    property bool ownerMayForce: false
    property int count: 0
    property string primaryText
    property string backText
    property string forceText
    signal answered()

    onFinished: dlg.answered()

    UnsyncedTypedCount { id: typed; count: dlg.count; text: field.text }

    VoDialog {
        objectName: dlg.mode === "ask" ? "unsynced-guard-dialog" : "unsynced-typed-dialog"
        width: Math.min(520, dlg.parent ? dlg.parent.width - 48 : 520)
        title: dlg.title
        message: dlg.message
        icon: dlg.mode === "ask" ? "cloud_upload" : "warning"
        tone: dlg.mode === "ask" ? "warning" : "danger"
        primaryLabel: dlg.primaryText
        primaryKey: dlg.mode === "ask" ? "unsynced-sync-now" : "unsynced-force-confirm"
        primaryEnabled: dlg.mode === "ask" || typed.ok
        secondaryLabel: dlg.backText
        onPrimaryClicked: dlg.closeWith(dlg.mode === "ask" ? "sync" : true)
        onSecondaryClicked: dlg.closeWith(dlg.mode === "ask" ? undefined : false)
        onCloseClicked: dlg.closeWith(undefined)

        Column {
            width: parent ? parent.width : 0
            Text {
                objectName: "unsynced-force-signout"
                visible: dlg.mode === "ask" && dlg.ownerMayForce
                text: dlg.forceText
                color: VoDialogKit.tone("danger")
                font.bold: true
                font.pixelSize: 15
                topPadding: 8
                bottomPadding: 8
                MouseArea { anchors.fill: parent; onClicked: dlg.closeWith("force") }
            }
            TextField {
                id: field
                objectName: "unsynced-force-count"
                visible: dlg.mode === "typed"
                width: 160
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: TextInput.AlignHCenter
                maximumLength: 6
                inputMethodHints: Qt.ImhDigitsOnly
                focus: dlg.mode === "typed"
                Component.onCompleted: if (dlg.mode === "typed") forceActiveFocus()
            }
        }
    }
}
