import QtQuick
import QtQuick.Controls
import Velmora

// The printer's command language with its detection and, for a TSPL label
// printer, its label stock, resolution, calibration, test label and status.
Column {
    id: lang
    property QtObject drawer: null
    property var dt: function(key, args) { return key }
    property var lw: function(key) { return key }
    property color ink
    property color muted
    property color good
    property color bad
    readonly property QtObject d: drawer
    spacing: 10

    Text { text: lang.dt("hwHub.tspl.language"); color: lang.ink; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold }
    Flow {
        width: parent.width
        spacing: 8
        Repeater {
            model: ["auto", "escpos", "tspl"]
            delegate: VoChoiceChip {
                required property string modelData
                objectName: "printer-lang-" + modelData
                icon: "print"
                label: lang.dt("hwHub.tspl.lang_" + modelData)
                selected: lang.d !== null && lang.d.language === modelData
                onTapped: lang.d.chooseLanguage(modelData)
            }
        }
    }
    PosSecondaryButton {
        objectName: "printer-lang-detect"
        visible: lang.d !== null && lang.d.network
        icon: "search"
        label: lang.d && lang.d.detectingLanguage ? "…" : lang.dt("hwHub.tspl.detect")
        hasAction: lang.d !== null && !lang.d.detectingLanguage
        onClicked: lang.d.detectLanguage()
    }
    Text { objectName: "printer-lang-note"; visible: text.length > 0; width: parent.width; text: lang.d ? lang.d.languageLine : ""; wrapMode: Text.WordWrap; color: lang.muted; font.family: "Cairo"; font.pixelSize: 13 }

    Column {
        objectName: "printer-tspl-block"
        visible: lang.d !== null && lang.d.tspl
        width: parent.width
        spacing: 10
        Row {
            spacing: 8
            KitIcon { width: 18; height: 18; name: "info"; color: lang.muted }
            Text { width: lang.width - 26; text: lang.dt("hwHub.tspl.labelsOnly"); wrapMode: Text.WordWrap; color: lang.muted; font.family: "Cairo"; font.pixelSize: 13 }
        }
        Text { text: lang.dt("hwHub.tspl.calibrate"); color: lang.ink; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold }
        Text { width: parent.width; text: lang.dt("hwHub.tspl.calibrateHint"); wrapMode: Text.WordWrap; color: lang.muted; font.family: "Cairo"; font.pixelSize: 13 }
        Text { text: lang.dt("hwHub.tspl.size"); color: lang.ink; font.family: "Cairo"; font.pixelSize: 14; font.bold: true }
        Flow {
            width: parent.width
            spacing: 8
            LayoutMirroring.enabled: false
            Repeater {
                model: [{ key: "gap40x30", text: "40×30" }, { key: "gap50x30", text: "50×30" }, { key: "roll58", text: "58 mm" }, { key: "roll80", text: "80 mm" }]
                delegate: VoChoiceChip {
                    required property var modelData
                    objectName: "printer-label-size-" + modelData.key
                    icon: "circle"
                    label: modelData.text
                    selected: lang.d !== null && lang.d.labelSize === modelData.key
                    onTapped: lang.d.chooseLabelSize(modelData.key)
                }
            }
        }
        Row {
            spacing: 8
            Text { anchors.verticalCenter: parent.verticalCenter; text: lang.dt("hwHub.tspl.flip"); color: lang.ink; font.family: "Cairo"; font.pixelSize: 14 }
            Switch { objectName: "printer-label-flip"; checked: lang.d !== null && lang.d.labelFlip; onToggled: lang.d.setLabelFlip(checked) }
        }
        Text { text: lang.lw("dpi"); color: lang.ink; font.family: "Cairo"; font.pixelSize: 14; font.bold: true }
        Text { width: parent.width; text: lang.lw("dpiHint"); wrapMode: Text.WordWrap; color: lang.muted; font.family: "Cairo"; font.pixelSize: 13 }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: [203, 300]
                delegate: VoChoiceChip {
                    required property int modelData
                    objectName: "printer-label-dpi-" + modelData
                    icon: "circle"
                    label: modelData + " dpi"
                    selected: lang.d !== null && lang.d.labelDpi === modelData
                    onTapped: lang.d.chooseDpi(modelData)
                }
            }
            PosSecondaryButton {
                objectName: "printer-label-dpi-detect"
                visible: lang.d !== null && lang.d.network
                icon: "search"
                label: lang.d && lang.d.detectingDpi ? "…" : lang.lw("dpiDetect")
                hasAction: lang.d !== null && !lang.d.detectingDpi
                onClicked: lang.d.detectDpi()
            }
        }
        Text { objectName: "printer-label-dpi-note"; visible: text.length > 0; width: parent.width; text: lang.d ? lang.d.dpiNote : ""; wrapMode: Text.WordWrap; color: lang.muted; font.family: "Cairo"; font.pixelSize: 13 }
        Row {
            spacing: 8
            Column {
                width: lang.width - 70
                Text { width: parent.width; text: lang.lw("imageMode"); color: lang.ink; font.family: "Cairo"; font.pixelSize: 14 }
                Text { width: parent.width; text: lang.lw("imageModeHint"); wrapMode: Text.WordWrap; color: lang.muted; font.family: "Cairo"; font.pixelSize: 12 }
            }
            Switch { objectName: "printer-label-image-mode"; checked: lang.d !== null && lang.d.labelImageMode; onToggled: lang.d.setImageMode(checked) }
        }
        PosPrimaryButton {
            objectName: "printer-tspl-calibrate"
            width: parent.width; height: 52
            icon: "refresh"
            label: lang.dt("hwHub.tspl.calibrate")
            busy: lang.d !== null && lang.d.calibrating
            hasAction: lang.d !== null && !lang.d.calibrating
            onClicked: lang.d.calibrate()
        }
        Text { objectName: "printer-tspl-calibrate-note"; visible: text.length > 0; width: parent.width; text: lang.d ? lang.d.calibrateNote : ""; wrapMode: Text.WordWrap; color: lang.d && lang.d.calibrateOk ? lang.good : lang.bad; font.family: "Cairo"; font.pixelSize: 13; font.bold: true }
        PosSecondaryButton {
            objectName: "printer-tspl-test-label"
            width: parent.width
            icon: "print"
            label: lang.d && lang.d.testingLabel ? "…" : lang.dt("hwHub.tspl.testLabel")
            hasAction: lang.d !== null && !lang.d.testingLabel && !lang.d.calibrating
            onClicked: lang.d.testLabel()
        }
        Text { objectName: "printer-tspl-test-label-result"; visible: lang.d !== null && lang.d.hasTestLabelResult; width: parent.width; text: lang.d ? lang.d.testLabelText : ""; wrapMode: Text.WordWrap; color: lang.d && lang.d.testLabelOk ? lang.good : lang.bad; font.family: "Cairo"; font.pixelSize: 13 }
        Text { text: lang.dt("hwHub.tspl.status"); color: lang.ink; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold }
        Text {
            objectName: "printer-tspl-status-line"
            visible: lang.d !== null && lang.d.hasStatus
            width: parent.width
            text: lang.d ? lang.d.statusText : ""
            wrapMode: Text.WordWrap
            color: !lang.d ? lang.muted : lang.d.statusTone === "ok" ? lang.good : lang.d.statusTone === "bad" ? lang.bad : lang.muted
            font.family: "Cairo"; font.pixelSize: 14; font.bold: true
        }
        PosSecondaryButton {
            objectName: "printer-tspl-status-calibrate"
            visible: lang.d !== null && lang.d.statusCalibrate
            icon: "refresh"
            label: lang.dt("hwHub.tspl.calibrate")
            hasAction: lang.d !== null && !lang.d.calibrating
            onClicked: lang.d.calibrate()
        }
        PosSecondaryButton {
            objectName: "printer-tspl-status"
            visible: lang.d !== null && !lang.d.statusCalibrate
            icon: "refresh"
            label: lang.d && lang.d.askingStatus ? "…" : lang.dt("hwHub.tspl.statusCheck")
            hasAction: lang.d !== null && !lang.d.askingStatus
            onClicked: lang.d.askStatus()
        }
    }
}
