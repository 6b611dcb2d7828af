import QtQuick
import QtQuick.Controls
import Velmora

// The quantity of a scanned product when the store does not add scans at
// once: minus, the count, plus; Add (focused first) or Cancel.
VoDialogPopup {
    id: dialog
    objectName: "scan-qty-dialog"
    property string productName
    property int count: 1
    // The scanner's own texts (ScanStrings), given by the dialog's opener.
    property string addLabel
    property string cancelLabel
    property string quantityLabel
    property QtObject reply
    onFinished: function(value) { if (reply) reply.take(value === undefined ? null : value) }
    Component.onCompleted: if (count < 1) count = 1

    VoDialog {
        title: dialog.productName
        icon: "info"
        closeButton: false
        primaryLabel: dialog.addLabel
        primaryKey: "scan-qty-add"
        secondaryLabel: dialog.cancelLabel
        onPrimaryClicked: dialog.closeWith(dialog.count)
        onSecondaryClicked: dialog.closeWith(undefined)
        Row {
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            spacing: 16
            Button { objectName: "scan-qty-minus"; text: "-"; ToolTip.text: "-"; enabled: dialog.count > 1; onClicked: dialog.count-- }
            Text { objectName: "scan-qty-count"; text: dialog.count; font.pixelSize: 22; anchors.verticalCenter: parent.verticalCenter
                   Accessible.name: dialog.quantityLabel }
            Button { objectName: "scan-qty-plus"; text: "+"; ToolTip.text: "+"; enabled: dialog.count < 999; onClicked: dialog.count++ }
        }
    }
}
