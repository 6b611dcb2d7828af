import QtQuick
import QtQuick.Controls
import Velmora

// The pay screen: the due header, the method bar and the chosen method's
// page. The keys work while it is shown and nothing sits above it: Esc goes
// back to the order (also from a text field), 1 to 5 pick a method and
// Enter confirms cash.
FocusScope {
    id: host
    objectName: "pay-host"
    focus: true
    LayoutMirroring.enabled: Tr.isRtl
    LayoutMirroring.childrenInherit: true
    readonly property color ink: ColorManager.inkColor
    readonly property color muted: ColorManager.mutedOr("#64748B")

    Component.onCompleted: forceActiveFocus()
    Keys.onPressed: function(event) {
        if (!PayScreen) return
        const focused = Window.activeFocusItem
        const textFocused = !!focused && focused.hasOwnProperty("cursorPosition") && !focused.readOnly
        event.accepted = PayScreen.handleKey(event.key, textFocused, !PayScreen.optionsOpen)
    }

    // A retail store takes payment on its quick-sale screen alone.
    Loader {
        anchors.fill: parent
        active: !!PayScreen && PayScreen.retailMode
        sourceComponent: RetailPaymentScreen {}
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14
        visible: !PayScreen || !PayScreen.retailMode

        // ---- The due header ----
        Item {
            id: header
            width: parent.width
            height: Math.max(due.implicitHeight, actions.height)
            Column {
                id: due
                anchors.left: parent.left
                anchors.right: actions.left
                anchors.rightMargin: 12
                spacing: 2
                Text {
                    objectName: "pay-due-target"
                    width: parent.width
                    text: Tr.t("sell.due") + " · " + (PayScreen ? PayScreen.targetText : "")
                    color: host.muted
                    font.pixelSize: 15
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "pay-due-amount"
                    width: parent.width
                    LayoutMirroring.enabled: false
                    horizontalAlignment: Tr.isRtl ? Text.AlignRight : Text.AlignLeft
                    text: "\u2066" + (PayScreen ? PayScreen.dueText : "") + "\u2069"
                    color: host.ink
                    font.pixelSize: 40
                    font.weight: Font.Bold
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 18
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                PayHeaderButton {
                    objectName: "pay-buyer"
                    visible: PayScreen && PayScreen.buyer.offered
                    label: PayScreen ? (PayScreen.buyer.hasBuyer ? "✓ " : "") + PayScreen.buyer.buttonLabel : ""
                    onClicked: PayScreen.buyer.show()
                }
                PayHeaderButton {
                    objectName: "pay-split"
                    label: Tr.t("sell.split")
                    busy: PayScreen && PayScreen.splitBusy
                    onClicked: PayScreen.openSplit()
                }
                PayHeaderButton {
                    objectName: "pay-options"
                    label: Tr.t("sell.orderOptions")
                    onClicked: PayScreen.openOptions()
                }
                PayHeaderButton {
                    objectName: "pay-back"
                    label: Tr.t("sell.backToOrder")
                    keyHint: "Esc"
                    onClicked: PayScreen.back()
                }
            }
        }

        PayMethodBar {
            id: bar
            width: parent.width
            height: implicitHeight
        }

        Loader {
            id: pageArea
            width: parent.width
            height: parent.height - header.height - bar.height - 28
            sourceComponent: !PayScreen ? null
                           : PayScreen.page === 0 ? cardPage
                           : PayScreen.page === 4 ? instapayPage
                           : PayScreen.page === 3 ? qrPage
                           : PayScreen.page === 2 ? pointsPage
                           : cashPage
        }
    }

    Component {
        id: cashPage
        Flickable {
            contentHeight: cash.implicitHeight
            clip: true
            PayCashPage { id: cash; width: parent.width; height: implicitHeight }
        }
    }
    Component {
        id: cardPage
        Flickable {
            contentHeight: card.implicitHeight
            clip: true
            PayCardPage { id: card; width: parent.width }
        }
    }
    Component {
        id: instapayPage
        Flickable {
            contentHeight: insta.implicitHeight
            clip: true
            PayInstapayPage { id: insta; width: parent.width }
        }
    }

    Component {
        id: qrPage
        Flickable {
            contentHeight: qr.implicitHeight
            clip: true
            PayQrPage { id: qr; width: parent.width }
        }
    }
    Component {
        id: pointsPage
        PayPointsPage { width: parent ? parent.width : 0; height: parent ? parent.height : implicitHeight }
    }

    PayOrderOptionsDialog {}
    ZatcaBuyerSheet {}
}
