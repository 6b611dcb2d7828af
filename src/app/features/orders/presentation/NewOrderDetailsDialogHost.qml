import QtQuick
import QtQuick.Controls
import Velmora

// The banner's Details: the waiting order's number, status and lines, until
// the full order details dialog opens from here.
Item {
    id: hostView
    anchors.fill: parent
    property QtObject banner: null

    Loader {
        anchors.fill: parent
        active: hostView.banner !== null && hostView.banner.detailsShown
        sourceComponent: VoDialogPopup {
            id: dlg
            parent: hostView
            Component.onCompleted: open()
            onFinished: hostView.banner.closeDetails()
            VoDialog {
                objectName: "newOrderAlert.detailsDialog"
                width: Math.min(480, hostView.width - 48)
                title: hostView.banner.detailsNumber
                message: hostView.banner.detailsStatus
                icon: "info"
                closeButton: false
                secondaryLabel: Tr.t("newOrderAlert.close")
                onSecondaryClicked: dlg.closeWith(false)
                Column {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: hostView.banner.detailsItems
                        delegate: Text {
                            required property string line
                            width: parent.width; wrapMode: Text.Wrap
                            text: line
                            font.family: "Cairo"; font.pixelSize: 15
                        }
                    }
                }
            }
        }
    }
}
