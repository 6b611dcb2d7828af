import QtQuick
import QtQuick.Controls
import Velmora

// The goods-receipt labels sheet: the recent receipts, then one receipt's
// lines with their label counts, and the print button. All of it reads the
// model; every tap calls it.
VoSheet {
    id: sheet
    objectName: "receipt-labels-sheet"
    property QtObject reply
    property var model
    readonly property var vm: model
    onFinished: (value) => { if (vm) vm.detach(); if (reply) reply.take(value) }

    function rt(key, args) { return sheet.vm && sheet.vm.revision >= 0 ? Tr.t("receiptLabels." + key, args) : "" }

    component Muted: Text {
        color: AppTokens.inkMuted
        wrapMode: Text.Wrap
        font.family: "Cairo"; font.pixelSize: 13
    }
    component Note: Rectangle {
        property alias text: noteText.text
        property color ink: AppTokens.inkMuted
        width: parent ? parent.width : 0
        height: noteText.implicitHeight + 20
        radius: 10
        color: Qt.rgba(0.5, 0.5, 0.5, 0.08)
        Text {
            id: noteText
            x: 10; y: 10
            width: parent.width - 20
            wrapMode: Text.Wrap
            color: parent.ink
            font.family: "Cairo"; font.pixelSize: 14
        }
    }

    VoDialog {
        id: card
        asSheet: true
        width: sheet.width
        maxWidth: sheet.width
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        icon: "inbox"
        tone: "neutral"
        title: sheet.vm ? sheet.vm.title : ""
        bodyMaxHeight: roomForBody + 400
        readonly property real roomForBody: Math.max(300, (sheet.parent ? sheet.parent.height * 0.92 : 600) - chromeHeight - 40)
        primaryLabel: sheet.vm && sheet.vm.hasOpen ? sheet.vm.printLabel : ""
        primaryKey: "receiptLabels.print"
        primaryEnabled: !!sheet.vm && sheet.vm.printEnabled
        onPrimaryClicked: if (sheet.vm) sheet.vm.print()
        onCloseClicked: sheet.closeWith(undefined)

        Column {
            width: parent ? parent.width : 480
            spacing: 10

            PosSecondaryButton {
                objectName: "receiptLabels.back"
                visible: !!sheet.vm && sheet.vm.hasOpen
                label: sheet.rt("back")
                icon: "arrow_back"
                onClicked: sheet.vm.back()
            }

            Flickable {
                id: body
                objectName: "receipt-labels-body"
                width: parent.width
                height: Math.min(bodyColumn.implicitHeight, card.roomForBody - footer.implicitHeight - 60)
                contentHeight: bodyColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: bodyColumn
                    width: body.width
                    spacing: 10

                    // The receipt list.
                    Muted {
                        objectName: "receiptLabels.loading"
                        visible: !!sheet.vm && !sheet.vm.hasOpen && sheet.vm.showLoading
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: sheet.rt("loading")
                    }
                    Note {
                        objectName: "receiptLabels.problem"
                        visible: !!sheet.vm && !sheet.vm.hasOpen && sheet.vm.problemText.length > 0
                        text: sheet.vm ? sheet.vm.problemText : ""
                    }
                    PosSecondaryButton {
                        objectName: "receiptLabels.retry"
                        visible: !!sheet.vm && !sheet.vm.hasOpen && sheet.vm.showRetry
                        label: sheet.rt("retry")
                        icon: "refresh"
                        hasAction: !!sheet.vm && sheet.vm.retryEnabled
                        onClicked: sheet.vm.load()
                    }
                    Muted {
                        objectName: "receiptLabels.empty"
                        visible: !!sheet.vm && !sheet.vm.hasOpen && sheet.vm.showEmpty
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: sheet.rt("empty")
                    }
                    Muted {
                        visible: !!sheet.vm && !sheet.vm.hasOpen && sheet.vm.showList
                        width: parent.width
                        text: sheet.rt("subtitle")
                    }
                    Note {
                        objectName: "receiptLabels.offlineNote"
                        visible: !!sheet.vm && !sheet.vm.hasOpen && sheet.vm.offlineNote
                        text: sheet.rt("offline")
                    }
                    Repeater {
                        model: sheet.vm && !sheet.vm.hasOpen ? sheet.vm.receipts : null
                        delegate: Rectangle {
                            id: receiptCard
                            required property string receiptId
                            required property string title
                            required property string subtitle
                            required property string printedLine
                            objectName: "receiptLabels.receipt." + receiptId
                            width: bodyColumn.width
                            height: cardColumn.implicitHeight + 20
                            radius: 12
                            color: Qt.rgba(0.5, 0.5, 0.5, 0.06)
                            border.width: 1
                            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
                            Column {
                                id: cardColumn
                                x: 12; y: 10
                                width: parent.width - 24
                                spacing: 2
                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    text: receiptCard.title
                                    color: AppTokens.ink
                                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                                }
                                Muted { width: parent.width; text: receiptCard.subtitle }
                                Muted {
                                    width: parent.width
                                    visible: receiptCard.printedLine.length > 0
                                    text: receiptCard.printedLine
                                }
                            }
                            TapHandler { onTapped: sheet.vm.openReceipt(receiptCard.receiptId) }
                        }
                    }

                    // One receipt's lines.
                    Note {
                        objectName: "receiptLabels.printedNote"
                        visible: !!sheet.vm && sheet.vm.hasOpen && sheet.vm.printedNote.length > 0
                        text: sheet.vm ? sheet.vm.printedNote : ""
                    }
                    Note {
                        objectName: "receiptLabels.noneLinked"
                        visible: !!sheet.vm && sheet.vm.hasOpen && sheet.vm.noneLinked
                        text: sheet.rt("noneLinked")
                    }
                    Repeater {
                        model: sheet.vm && sheet.vm.hasOpen ? sheet.vm.lines : null
                        delegate: Item {
                            id: line
                            required property string lineKey
                            required property bool linked
                            required property string name
                            required property string detail
                            required property bool noBarcode
                            required property bool generating
                            required property bool generateEnabled
                            required property int count
                            required property string fieldText
                            objectName: (linked ? "receiptLabels.line." : "receiptLabels.unlinked.") + lineKey
                            width: bodyColumn.width
                            height: Math.max(lineText.implicitHeight, 44)
                            opacity: linked ? 1 : 0.5
                            Column {
                                id: lineText
                                anchors.left: parent.left
                                anchors.right: counter.visible ? counter.left : parent.right
                                anchors.rightMargin: 8
                                spacing: 2
                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    text: line.name
                                    color: AppTokens.ink
                                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                                }
                                Muted { width: parent.width; text: line.detail }
                                Row {
                                    visible: line.linked && line.noBarcode
                                    spacing: 8
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: sheet.rt("noBarcode")
                                        color: "#F59E0B"
                                        font.family: "Cairo"; font.pixelSize: 12
                                    }
                                    PosSecondaryButton {
                                        objectName: "receiptLabels.generate." + line.lineKey
                                        label: line.generating ? "…" : sheet.rt("generate")
                                        icon: "qr_code_scanner"
                                        hasAction: line.generateEnabled
                                        onClicked: sheet.vm.generate(line.lineKey)
                                    }
                                }
                            }
                            Row {
                                id: counter
                                visible: line.linked
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                LabelSheetChip {
                                    objectName: "receiptLabels.minus." + line.lineKey
                                    label: "−"; implicitWidth: 40
                                    usable: line.count > 0
                                    onClicked: sheet.vm.step(line.lineKey, -1)
                                }
                                TextField {
                                    objectName: "receiptLabels.count." + line.lineKey
                                    width: 64; height: 40
                                    horizontalAlignment: TextInput.AlignHCenter
                                    font.bold: true
                                    maximumLength: 3
                                    placeholderText: sheet.rt("count")
                                    inputMethodHints: Qt.ImhDigitsOnly
                                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
                                    text: line.fieldText
                                    onTextEdited: sheet.vm.typeCount(line.lineKey, text)
                                }
                                LabelSheetChip {
                                    objectName: "receiptLabels.plus." + line.lineKey
                                    label: "+"; implicitWidth: 40
                                    usable: line.count < 500
                                    onClicked: sheet.vm.step(line.lineKey, 1)
                                }
                            }
                        }
                    }
                }
            }

            Column {
                id: footer
                width: parent.width
                spacing: 6
                visible: !!sheet.vm && sheet.vm.hasOpen
                Text {
                    objectName: "receiptLabels.notice"
                    visible: !!sheet.vm && sheet.vm.notice.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: sheet.vm ? sheet.vm.notice : ""
                    color: AppTokens.ink
                    font.family: "Cairo"; font.pixelSize: 13
                }
                Text {
                    objectName: "receiptLabels.capped"
                    visible: !!sheet.vm && sheet.vm.cappedShown
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.vm ? sheet.vm.cappedText : ""
                    color: "#EF4444"
                    font.family: "Cairo"; font.pixelSize: 13
                }
            }
        }
    }
}
