import QtQuick
import QtQuick.Controls
import Velmora

// The label print sheet: size, what prints, counts and choices, a preview
// of one sticker, the printer, and the print run's status and button. All
// of it reads the model; every tap calls it.
VoSheet {
    id: sheet
    objectName: "label-print-sheet"
    property QtObject reply
    property var model
    readonly property var vm: model
    dismissible: !(vm && vm.busy)
    onFinished: (value) => { if (vm) vm.detach(); if (reply) reply.take(value) }

    // A label text in the UI language, read again at each rebuild.
    function tr(key) { return sheet.vm && sheet.vm.revision >= 0 ? sheet.vm.t(key) : "" }

    Connections {
        target: sheet.vm
        function onCloseRequested(printed) { sheet.closeWith(printed) }
    }

    component Heading: Text {
        width: parent ? parent.width : 0
        color: AppTokens.ink
        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
    }
    component Muted: Text {
        color: AppTokens.inkMuted
        wrapMode: Text.Wrap
        font.family: "Cairo"; font.pixelSize: 13
    }

    VoDialog {
        id: card
        asSheet: true
        width: sheet.width
        maxWidth: sheet.width
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        icon: "store"
        tone: "neutral"
        title: sheet.vm ? sheet.vm.title : ""
        // The sheet's own body scrolls above its fixed footer.
        bodyMaxHeight: roomForBody + 400
        readonly property real roomForBody: Math.max(300, (sheet.parent ? sheet.parent.height * 0.92 : 600) - chromeHeight - 40)
        busy: sheet.vm ? sheet.vm.busy : false
        primaryLabel: sheet.vm ? sheet.vm.printLabel : ""
        primaryKey: "label-print-go"
        primaryEnabled: !!sheet.vm && sheet.vm.printEnabled
        onPrimaryClicked: if (sheet.vm) sheet.vm.print()
        onCloseClicked: if (sheet.vm) sheet.vm.close()

        Column {
            width: parent ? parent.width : 480
            spacing: 10

            Flickable {
                id: sheetBody
                objectName: "label-sheet-body"
                width: parent.width
                height: Math.min(bodyColumn.implicitHeight, card.roomForBody - footer.implicitHeight - 10)
                contentHeight: bodyColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: bodyColumn
                    width: sheetBody.width
                    spacing: 10

                    // Print for: the single row's choices.
                    Heading { visible: !!sheet.vm && sheet.vm.showChoices; text: sheet.tr("printFor") }
                    Flow {
                        width: parent.width
                        spacing: 8
                        visible: !!sheet.vm && sheet.vm.showChoices
                        Repeater {
                            model: sheet.vm ? sheet.vm.choiceChips : null
                            delegate: LabelSheetChip {
                                required property string chipKey
                                required label
                                required selected
                                objectName: chipKey
                                onClicked: sheet.vm.pickChoice(chipKey === "label-choice-base" ? "" : chipKey.substring(13))
                            }
                        }
                    }

                    // The missing-barcode banner.
                    Rectangle {
                        objectName: "label-missing-barcode"
                        visible: !!sheet.vm && sheet.vm.missingBarcode.length > 0
                        width: parent.width
                        height: bannerColumn.implicitHeight + 20
                        radius: 10
                        color: Qt.rgba(0.96, 0.62, 0.04, 0.12)
                        Column {
                            id: bannerColumn
                            x: 10; y: 10
                            width: parent.width - 20
                            spacing: 6
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: sheet.vm ? sheet.vm.missingBarcode : ""
                                color: "#B45309"
                                font.family: "Cairo"; font.pixelSize: 14
                            }
                            PosSecondaryButton {
                                objectName: "label-set-barcode"
                                visible: !!sheet.vm && sheet.vm.setBarcodeShown
                                label: sheet.tr("setBarcodeFirst")
                                icon: "qr_code_scanner"
                                hasAction: !!sheet.vm && !sheet.vm.busy
                                onClicked: sheet.vm.setBarcodeFirst(sheet)
                            }
                        }
                    }

                    Heading { text: sheet.tr("size") }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: [["gap40x30", "40×30"], ["gap50x30", "50×30"], ["roll58", "58 mm"], ["roll80", "80 mm"]]
                            delegate: LabelSheetChip {
                                required property var modelData
                                objectName: "label-size-" + modelData[0]
                                label: modelData[1]
                                selected: !!sheet.vm && sheet.vm.templateKey === modelData[0]
                                onClicked: sheet.vm.setTemplate(modelData[0])
                            }
                        }
                    }
                    Muted { visible: !!sheet.vm && sheet.vm.gapNote; width: parent.width; text: sheet.tr("gapNote") }

                    Heading { text: sheet.tr("content") }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: [["nameAr", "nameAr"], ["nameEn", "nameEn"], ["price", "price"],
                                    ["barcode", "barcodeLine"], ["qr", "qr"], ["storeName", "storeName"]]
                            delegate: LabelSheetChip {
                                required property var modelData
                                objectName: "label-content-" + modelData[0]
                                label: sheet.tr(modelData[1])
                                usable: !sheet.vm ? false : modelData[0] === "barcode" ? sheet.vm.barcodeChipEnabled
                                                          : modelData[0] === "qr" ? sheet.vm.qrChipEnabled : true
                                selected: !!sheet.vm && !!sheet.vm.contentOn[modelData[0]]
                                onClicked: sheet.vm.toggleContent(modelData[0])
                            }
                        }
                    }
                    Heading { visible: !!sheet.vm && sheet.vm.qrSourceShown; text: sheet.tr("qrHolds") }
                    Flow {
                        width: parent.width
                        spacing: 8
                        visible: !!sheet.vm && sheet.vm.qrSourceShown
                        LabelSheetChip {
                            objectName: "label-qr-barcode"
                            label: sheet.tr("qrBarcode")
                            selected: !!sheet.vm && sheet.vm.qrSource === "barcode"
                            onClicked: sheet.vm.setQrSource("barcode")
                        }
                        LabelSheetChip {
                            objectName: "label-qr-sku"
                            label: sheet.tr("qrSku")
                            selected: !!sheet.vm && sheet.vm.qrSource === "sku"
                            onClicked: sheet.vm.setQrSource("sku")
                        }
                    }

                    // Counts.
                    Heading { text: sheet.tr(sheet.vm && sheet.vm.single ? "copies" : "forAll") }
                    Flow {
                        width: parent.width
                        spacing: 8
                        LabelSheetChip {
                            objectName: "label-copies-minus"
                            label: "−"; implicitWidth: 48
                            usable: !!sheet.vm && sheet.vm.copies > 1
                            onClicked: sheet.vm.setStepper(sheet.vm.copies - 1)
                        }
                        Text {
                            objectName: "label-copies-value"
                            width: 72; height: 40
                            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                            text: sheet.vm ? String(sheet.vm.copies) : ""
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.Bold
                        }
                        LabelSheetChip {
                            objectName: "label-copies-plus"
                            label: "+"; implicitWidth: 48
                            usable: !!sheet.vm && sheet.vm.copies < 500
                            onClicked: sheet.vm.setStepper(sheet.vm.copies + 1)
                        }
                        Repeater {
                            model: [5, 10, 50]
                            delegate: LabelSheetChip {
                                required property int modelData
                                objectName: "label-copies-" + modelData
                                label: String(modelData)
                                selected: !!sheet.vm && sheet.vm.copies === modelData
                                onClicked: sheet.vm.setStepper(modelData)
                            }
                        }
                        LabelSheetChip {
                            objectName: "label-copies-stock"
                            label: sheet.vm ? sheet.vm.stockChipLabel : ""
                            usable: !!sheet.vm && sheet.vm.stockChipEnabled
                            selected: !!sheet.vm && sheet.vm.stockChipSelected
                            onClicked: sheet.vm.countsFromStock()
                        }
                    }
                    Muted { visible: !!sheet.vm && sheet.vm.noStockShown; text: sheet.tr("noStock") }
                    Muted { visible: !!sheet.vm && sheet.vm.cappedShown; text: sheet.tr("capped") }
                    Text {
                        objectName: "label-total"
                        visible: !!sheet.vm && !sheet.vm.single
                        text: sheet.vm ? sheet.vm.totalText : ""
                        color: sheet.vm && sheet.vm.overCap ? "#EF4444" : AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                    }

                    Heading { visible: !!sheet.vm && !sheet.vm.single; text: sheet.tr("perItem") }
                    Repeater {
                        model: sheet.vm && !sheet.vm.single ? sheet.vm.rowLines : null
                        delegate: Item {
                            id: line
                            required property string lineKey
                            required property int rowIndex
                            required property string name
                            required property bool hasChoices
                            required property var choiceValues
                            required property var choiceLabels
                            required property string choiceValue
                            required property string subLine
                            required property bool subLineWarns
                            required property int copies
                            objectName: lineKey
                            width: parent ? parent.width : 0
                            height: Math.max(lineText.implicitHeight, 44)
                            Column {
                                id: lineText
                                anchors.left: parent.left
                                anchors.right: rowField.left
                                anchors.rightMargin: 8
                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    text: line.name
                                    color: AppTokens.ink
                                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                                }
                                ComboBox {
                                    objectName: "label-row-choice-" + line.rowIndex
                                    visible: line.hasChoices
                                    enabled: !!sheet.vm && !sheet.vm.busy
                                    model: line.choiceLabels
                                    currentIndex: Math.max(0, line.choiceValues.indexOf(line.choiceValue))
                                    onActivated: (i) => sheet.vm.pickRowChoice(line.rowIndex, line.choiceValues[i])
                                }
                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    text: line.subLine
                                    color: line.subLineWarns ? "#F59E0B" : AppTokens.inkMuted
                                    font.family: "Cairo"; font.pixelSize: 12
                                }
                            }
                            LabelCopiesField {
                                id: rowField
                                objectName: "label-row-copies-" + line.rowIndex
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                model: sheet.vm
                                value: line.copies
                                fieldEnabled: !!sheet.vm && !sheet.vm.busy
                                onReported: (v) => sheet.vm.setRowCopies(line.rowIndex, v)
                            }
                        }
                    }

                    Heading { text: sheet.tr("preview") }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: sheet.vm ? sheet.vm.previewBoxWidth : 290
                        height: Math.max(80, previewImage.visible ? previewImage.paintedHeight + 2 : 120)
                        radius: 10
                        color: "white"
                        border.width: 1
                        border.color: Qt.rgba(0.5, 0.5, 0.5, 0.4)
                        Image {
                            id: previewImage
                            objectName: "label-preview"
                            x: 1; y: 1
                            width: parent.width - 2
                            visible: !!sheet.vm && sheet.vm.previewUrl.length > 0
                            source: sheet.vm ? sheet.vm.previewUrl : ""
                            fillMode: Image.PreserveAspectFit
                            smooth: false
                        }
                        BusyIndicator { anchors.centerIn: parent; visible: !previewImage.visible; running: visible }
                    }

                    Heading { text: sheet.tr("printer") }
                    BusyIndicator { visible: !!sheet.vm && sheet.vm.printerBlock === "loading"; running: visible; width: 24; height: 24 }
                    Text {
                        objectName: "label-printer-line"
                        visible: text.length > 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: sheet.vm ? sheet.vm.labelPrinterLine : ""
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    Text {
                        objectName: "label-needs-update"
                        visible: text.length > 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: sheet.vm ? sheet.vm.needsUpdateLine : ""
                        color: "#F59E0B"
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    Muted {
                        objectName: "label-no-label-printer"
                        visible: !!sheet.vm && sheet.vm.noLabelPrinterShown
                        width: parent.width
                        text: sheet.tr("noLabelPrinter")
                    }
                    Text {
                        objectName: "label-no-printer"
                        visible: !!sheet.vm && sheet.vm.noPrinterShown
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: sheet.tr("noPrinter")
                        color: "#EF4444"
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    Text {
                        objectName: "label-receipt-line"
                        visible: text.length > 0
                        width: parent.width
                        text: sheet.vm ? sheet.vm.receiptLine : ""
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 13
                    }
                    PosSecondaryButton {
                        objectName: "label-use-receipt"
                        visible: label.length > 0
                        label: sheet.vm ? sheet.vm.useReceiptLabel : ""
                        icon: "print"
                        onClicked: sheet.vm.useReceipt()
                    }
                }
            }

            // The footer, under the body: status, uncertain labels, over-cap.
            Column {
                id: footer
                width: parent.width
                spacing: 8
                Rectangle {
                    readonly property color toneColor: !sheet.vm ? AppTokens.inkMuted
                                                       : sheet.vm.tone === "ok" ? "#10B981"
                                                       : sheet.vm.tone === "queued" ? "#F59E0B"
                                                       : sheet.vm.tone === "error" ? "#EF4444" : AppTokens.inkMuted
                    visible: !!sheet.vm && sheet.vm.status.length > 0
                    width: parent.width
                    height: statusText.implicitHeight + 20
                    radius: 10
                    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.1)
                    Text {
                        id: statusText
                        objectName: "label-print-status"
                        anchors.centerIn: parent
                        width: parent.width - 20
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: sheet.vm ? sheet.vm.status : ""
                        color: parent.toneColor
                        font.family: "Cairo"; font.pixelSize: 13
                        font.weight: sheet.vm && sheet.vm.tone === "ok" ? Font.Bold : Font.Normal
                    }
                }
                Muted {
                    objectName: "label-uncertain-note"
                    visible: !!sheet.vm && sheet.vm.uncertainCount > 0 && !sheet.vm.busy
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.vm ? sheet.vm.uncertainNote : ""
                }
                PosSecondaryButton {
                    objectName: "label-reprint-uncertain"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !!sheet.vm && sheet.vm.uncertainCount > 0 && !sheet.vm.busy
                    label: sheet.vm ? sheet.vm.reprintText : ""
                    icon: "print"
                    hasAction: !!sheet.vm && sheet.vm.hasTarget
                    onClicked: sheet.vm.reprintUncertain()
                }
                Text {
                    objectName: "label-over-cap"
                    visible: !!sheet.vm && sheet.vm.overCap
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: sheet.tr("overCap")
                    color: "#EF4444"
                    font.family: "Cairo"; font.pixelSize: 13
                }
            }
        }
    }
}
