import QtQuick
import QtQuick.Controls
import Velmora

// The scanner test card: the two test codes, then the checks of the last
// scan with a fix for each one that failed.
Column {
    id: card
    property ScannerTestCard testCard: null
    readonly property color ink: ColorManager.inkOr("#FF0F1B3D")
    readonly property color muted: "#5F6A87"
    readonly property color success: ColorManager.successOr("#0E7A4F")
    function st(key) { void Tr.revision; return ScanTexts.t(key) }
    spacing: 12

    Text { width: parent.width; objectName: "scanner-test-title"; text: card.st("testTitle"); color: card.ink; font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.ExtraBold }
    Text { width: parent.width; text: card.st("testSub"); wrapMode: Text.WordWrap; color: card.muted; font.family: "Cairo"; font.pixelSize: 15 }
    DevResultLine {
        objectName: "scanner-test-off"
        visible: card.testCard && !card.testCard.scannerOn
        width: parent.width; ok: false; text: card.st("testScannerOff")
    }
    Flow {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 536)
        spacing: 16
        Repeater {
            model: ["ean13", "qr"]
            delegate: Rectangle {
                required property string modelData
                readonly property bool read: card.testCard ? (modelData === "ean13" ? card.testCard.eanRead : card.testCard.qrRead) : false
                readonly property bool off: card.testCard ? (modelData === "ean13" ? card.testCard.eanOff : card.testCard.qrOff) : false
                objectName: "scanner-tile-" + modelData
                width: 260; height: tileColumn.implicitHeight + 24; radius: 16
                color: "white"
                border.width: read ? 2 : 1
                border.color: read ? card.success : "#E3E7F0"
                Column {
                    id: tileColumn
                    x: 12; y: 12; width: parent.width - 24
                    spacing: 8
                    Item {
                        width: parent.width; height: 150
                        LayoutMirroring.enabled: false
                        Column {
                            visible: modelData === "ean13"
                            anchors.centerIn: parent
                            Accessible.name: "EAN-13 " + (card.testCard ? card.testCard.eanText : "")
                            BarcodeItem { width: 210; height: 110; code: card.testCard ? card.testCard.eanText : ""; symbology: "ean13" }
                            Text { anchors.horizontalCenter: parent.horizontalCenter; text: card.testCard ? card.testCard.eanText : ""; color: "black"; font.pixelSize: 16; font.bold: true; font.letterSpacing: 2 }
                        }
                        QrCodeItem {
                            visible: modelData === "qr"
                            anchors.centerIn: parent
                            width: 150; height: 150
                            text: card.testCard ? card.testCard.qrText : ""
                            Accessible.name: "QR"
                        }
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 6
                        Text { text: modelData === "ean13" ? "EAN-13" : "QR"; color: "#0F1B3D"; font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.ExtraBold }
                        KitIcon { visible: read; width: 18; height: 18; name: "check_circle"; color: card.success }
                        Text { objectName: "scanner-tile-read"; visible: read; text: card.st("testRead"); color: card.success; font.family: "Cairo"; font.pixelSize: 13 }
                        Text { objectName: "scanner-tile-off"; visible: !read && off; text: card.st("testTypeOff"); color: "#92400E"; font.family: "Cairo"; font.pixelSize: 12 }
                    }
                }
            }
        }
    }
    Row {
        visible: card.testCard && card.testCard.waiting
        spacing: 10
        BusyIndicator { running: parent.visible; width: 22; height: 22 }
        Text { objectName: "scanner-test-waiting"; text: card.st("testWaiting"); color: card.ink; font.family: "Cairo"; font.pixelSize: 16; anchors.verticalCenter: parent.verticalCenter }
    }
    Column {
        visible: card.testCard && !card.testCard.waiting
        width: parent.width
        spacing: 0
        Repeater {
            model: card.testCard ? card.testCard.checks : null
            delegate: Item {
                required property bool ok
                required property string message
                required property string fix
                width: card.width; height: checkText.implicitHeight + 8
                KitIcon { id: mark; width: 20; height: 20; name: ok ? "check_circle" : "cancel"; color: ok ? card.success : ColorManager.dangerOr("#B42318") }
                Column {
                    id: checkText
                    anchors.left: mark.right; anchors.leftMargin: 8; anchors.right: parent.right
                    Text { objectName: "scanner-check"; width: parent.width; wrapMode: Text.WordWrap; text: message; color: card.ink; font.family: "Cairo"; font.pixelSize: 15; font.bold: true }
                    Text { visible: fix.length > 0; width: parent.width; wrapMode: Text.WordWrap; text: fix; color: card.muted; font.family: "Cairo"; font.pixelSize: 14 }
                }
            }
        }
        DevResultLine {
            objectName: "scanner-test-result"
            width: parent.width
            ok: card.testCard ? card.testCard.passed : false
            text: card.testCard && card.testCard.passed ? card.st("testPassed") : card.st("testFailed")
        }
    }
}
