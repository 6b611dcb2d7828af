import QtQuick
import QtQuick.Controls
import Velmora

// The split tender sheet: a bottom sheet that can take the full height,
// with its own notice host. Everything it does is its model's; the cashier
// dismisses it by a tap outside or Escape, never while a submit runs.
Popup {
    id: sheet
    property SplitTenderSheetModel model: null

    modal: true
    dim: true
    focus: true
    padding: 0
    width: parent ? Math.min(parent.width, 840) : 840
    // As tall as the window gives it from the start: a sheet sized to its
    // content grew upward when a chip or the quick-cash block came, and
    // moved the methods and chips from under the cashier's finger.
    height: parent ? Math.min(parent.height - 24, 760) : 760
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    closePolicy: model && model.canDismiss ? (Popup.CloseOnPressOutside | Popup.CloseOnEscape) : Popup.NoAutoClose
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    background: Rectangle {
        color: ColorManager.surfaceColor
        radius: 24
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 24; color: parent.color }
    }

    Component.onCompleted: Qt.callLater(function() { sheet.open() })
    onClosed: if (sheet.model && !sheet.model.closed && !sheet.model.dismiss()) sheet.open()
    Connections {
        target: sheet.model
        function onChanged() { if (sheet.model.closed && sheet.visible) sheet.close() }
        function onNotice(text) { AppNotices.show(noticeHost, text, {kind: "error"}) }
    }

    contentItem: AppNoticeHost {
        id: noticeHost
        // A popup sits in the window's overlay, outside the root's mirroring.
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        objectName: "split-sheet"
        global: false
        reduceMotion: NavFeedback ? NavFeedback.reduceMotion() : false
        Rectangle {
            objectName: "split-drag-handle"
            width: 40; height: 4; radius: 2
            y: 8
            anchors.horizontalCenter: parent.horizontalCenter
            color: ColorManager.borderOr("#CBD3E1")
        }
        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.topMargin: 20
            contentHeight: content.implicitHeight + 20 + Qt.inputMethod.keyboardRectangle.height
            clip: true
            Column {
                id: content
                x: 20
                width: scroller.width - 40
                spacing: 14

                Text {
                    objectName: "split-title"
                    width: parent.width
                    text: sheet.model ? sheet.model.title : ""
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: ColorManager.darkTextColor
                }
                TotalsCard {
                    width: parent.width
                    rows: sheet.model ? sheet.model.totals : null
                }
                Flow {
                    objectName: "split-methods"
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: sheet.model ? sheet.model.methods : null
                        delegate: Rectangle {
                            required property string method
                            required property string label
                            objectName: "split-method-" + method
                            readonly property bool enabledChip: sheet.model !== null && !sheet.model.submitting
                            width: methodText.implicitWidth + 32
                            height: 44
                            radius: 22
                            opacity: enabledChip ? 1 : 0.4
                            color: "transparent"
                            border.color: ColorManager.blueMainColor
                            Text {
                                id: methodText
                                anchors.centerIn: parent
                                text: parent.label
                                font.pixelSize: 15
                                color: ColorManager.blueMainColor
                            }
                            TapHandler {
                                enabled: parent.enabledChip
                                onTapped: sheet.model.addMethod(parent.method)
                            }
                        }
                    }
                }
                TenderChipList {
                    width: parent.width
                    sheetModel: sheet.model
                }
                DenominationKeypad {
                    visible: sheet.model !== null && sheet.model.showQuickCash
                    width: parent.width
                    sheetModel: sheet.model
                }
                Rectangle {
                    objectName: "split-confirm"
                    readonly property bool actionable: sheet.model !== null && sheet.model.canConfirm
                    width: parent.width
                    height: 52
                    radius: 14
                    color: ColorManager.payFill
                    opacity: actionable || (sheet.model && sheet.model.submitting) ? 1 : 0.35
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 24; height: 24
                        visible: sheet.model !== null && sheet.model.submitting
                        running: visible
                    }
                    Text {
                        objectName: "split-confirm-label"
                        anchors.centerIn: parent
                        visible: !(sheet.model && sheet.model.submitting)
                        text: sheet.model ? sheet.model.confirmLabel : ""
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        color: ColorManager.onPayFill
                    }
                    TapHandler {
                        enabled: parent.actionable
                        onTapped: sheet.model.confirm()
                    }
                }
            }
        }
    }
}
