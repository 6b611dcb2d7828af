import QtQuick
import QtQuick.Controls
import Velmora

// One printer's drawer: slides in from the reading end over the devices
// hub. Everything it shows reads the drawer's state; every control calls it.
Popup {
    id: panel
    objectName: "printer-drawer"
    property QtObject drawer: null
    readonly property QtObject d: drawer
    readonly property int rev: Tr.revision
    readonly property bool rtl: I18n.isRtl
    readonly property color ink: ColorManager.inkOr("#FF0F1B3D")
    readonly property color muted: ColorManager.mutedOr("#FF64748B")
    readonly property color surface: ColorManager.surfaceOr("#FFFFFF")
    readonly property color field: ColorManager.fieldOr("#FFF8FAFC")
    readonly property color border: ColorManager.borderOr("#E3E7F0")
    readonly property color good: "#FF15803D"
    readonly property color bad: "#FFB91C1C"
    readonly property color warnInk: "#FFB45309"
    property bool advancedOpen: false
    function dt(key, args) { void panel.rev; return DevUi.t(key, args === undefined ? [] : args) }
    function lw(key) { void panel.rev; return panel.d ? panel.d.labelWord(key) : "" }

    parent: Overlay.overlay
    visible: d !== null && d.open
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: if (d) d.close()
    padding: 0
    width: parent ? (parent.width < 520 ? parent.width : 480) : 480
    height: parent ? parent.height : 0
    x: parent ? (rtl ? 0 : parent.width - width) : 0
    y: 0
    Overlay.modal: Rectangle { color: "#8C0B1530" }
    enter: Transition {
        NumberAnimation {
            property: "x"
            from: panel.rtl ? -panel.width : (panel.parent ? panel.parent.width : panel.width)
            to: panel.rtl ? 0 : (panel.parent ? panel.parent.width - panel.width : 0)
            duration: 220
            easing.type: Easing.OutCubic
        }
    }
    // A raised surface (elevation 12): the shadow falls on the side that
    // faces the hub, the panel's other side stays against the screen's edge.
    background: Item {
        Accessible.name: "printer"
        Repeater {
            model: 3
            Rectangle {
                required property int index
                readonly property real grow: (index + 1) * 8
                x: panel.rtl ? 0 : -grow; y: 0
                width: parent.width + grow; height: parent.height
                color: Qt.rgba(0, 0, 0, 0.05)
            }
        }
        Rectangle { anchors.fill: parent; color: panel.surface; border.width: 1; border.color: panel.border }
    }

    contentItem: Item {
        LayoutMirroring.enabled: panel.rtl
        LayoutMirroring.childrenInherit: true

        // Header: the printer, its address and the close button.
        Item {
            id: header
            width: parent.width; height: 76
            Rectangle {
                id: avatar
                anchors.left: parent.left; anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 48; height: 48; radius: 24
                color: Qt.rgba(panel.ink.r, panel.ink.g, panel.ink.b, 0.08)
                KitIcon { anchors.centerIn: parent; width: 24; height: 24; name: "print"; color: panel.ink }
            }
            Column {
                anchors.left: avatar.right; anchors.leftMargin: 12
                anchors.right: closeButton.left; anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                Text { objectName: "printer-drawer-name"; width: parent.width; text: panel.d ? panel.d.name : ""; elide: Text.ElideRight; color: panel.ink; font.family: "Cairo"; font.pixelSize: 18; font.weight: Font.ExtraBold }
                Text { width: parent.width; text: panel.d ? panel.d.addressLabel : ""; elide: Text.ElideRight; color: "#FF64748B"; font.family: "Cairo"; font.pixelSize: 13; LayoutMirroring.enabled: false; horizontalAlignment: panel.rtl ? Text.AlignRight : Text.AlignLeft }
            }
            Rectangle {
                id: closeButton
                objectName: "printer-drawer-close"
                anchors.right: parent.right; anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 44; height: 44; radius: 22; color: "transparent"
                Accessible.role: Accessible.Button; Accessible.name: Tr.t("hwHub.close")
                ToolTip.visible: closeArea.containsMouse; ToolTip.text: Tr.t("hwHub.close")
                KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "close"; color: panel.ink }
                MouseArea { id: closeArea; anchors.fill: parent; hoverEnabled: true; onClicked: if (panel.d) panel.d.close() }
            }
        }

        Flickable {
            id: scroller
            objectName: "printer-drawer-body"
            anchors.top: header.bottom; anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            contentHeight: body.implicitHeight + 32
            Column {
                id: body
                x: 16; y: 8
                width: scroller.width - 32
                spacing: 12

                // What is wrong, in one line, and the prints not confirmed.
                Rectangle {
                    objectName: "printer-drawer-problem"
                    width: parent.width
                    height: problemColumn.implicitHeight + 24
                    radius: 12
                    color: panel.d && panel.d.failing ? "#FFFEF2F2" : panel.field
                    Column {
                        id: problemColumn
                        x: 12; y: 12; width: parent.width - 24
                        spacing: 4
                        Text { objectName: "printer-drawer-problem-line"; width: parent.width; text: panel.d ? panel.d.problem : ""; wrapMode: Text.WordWrap; color: panel.ink; font.family: "Cairo"; font.pixelSize: 15; font.bold: true }
                        Text { objectName: "printer-drawer-queue-line"; width: parent.width; text: panel.d ? panel.d.queueLine : ""; wrapMode: Text.WordWrap; color: panel.muted; font.family: "Cairo"; font.pixelSize: 13 }
                    }
                }

                PrinterDrawerPending { width: parent.width; drawer: panel.d; dt: panel.dt }

                Text { text: panel.dt("smartPrinter.diagnose"); color: panel.ink; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold }
                Repeater {
                    model: panel.d ? panel.d.steps : null
                    delegate: Row {
                        required property string outcome
                        required property string title
                        required property string detail
                        required property int index
                        objectName: "printer-drawer-step-" + index
                        width: body.width
                        spacing: 10
                        KitIcon {
                            width: 20; height: 20
                            name: outcome === "pass" ? "check_circle" : outcome === "fail" ? "cancel" : outcome === "warn" ? "error" : "info"
                            color: outcome === "pass" ? panel.good : outcome === "fail" ? panel.bad : outcome === "warn" ? panel.warnInk : panel.muted
                        }
                        Column {
                            width: parent.width - 30
                            Text { width: parent.width; text: title; wrapMode: Text.WordWrap; color: panel.ink; font.family: "Cairo"; font.pixelSize: 14; font.bold: true }
                            Text { width: parent.width; text: detail; wrapMode: Text.WordWrap; color: "#FF475569"; font.family: "Cairo"; font.pixelSize: 13 }
                        }
                    }
                }
                AppLoadingIndicator { visible: panel.d !== null && panel.d.diagnosing; anchors.horizontalCenter: parent.horizontalCenter }

                Row {
                    width: parent.width
                    spacing: 8
                    PosPrimaryButton {
                        objectName: "printer-drawer-test"
                        width: (parent.width - 8) * 2 / 3; height: 60
                        icon: "print"
                        label: panel.dt("hwHub.drawer.testPage")
                        busy: panel.d !== null && panel.d.testing
                        hasAction: panel.d !== null && !panel.d.testing
                        onClicked: panel.d.testPage()
                    }
                    PosSecondaryButton {
                        objectName: "printer-drawer-recheck"
                        width: (parent.width - 8) / 3; height: 60
                        label: panel.dt("hwHub.drawer.recheck")
                        hasAction: panel.d !== null && !panel.d.diagnosing
                        onClicked: panel.d.recheck()
                    }
                }

                // What it prints.
                Text { text: panel.dt("hwHub.drawer.role"); color: panel.ink; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: ["receipt", "kitchen", "label", "bar"]
                        delegate: VoChoiceChip {
                            required property string modelData
                            objectName: "printer-role-" + modelData
                            icon: "print"
                            label: { void panel.rev; return Tr.t("smartPrinter.role." + modelData) }
                            selected: panel.d !== null && panel.d.role === modelData
                            enabled: { if (!panel.d) return false; void panel.d.tspl; return panel.d.roleEnabled(modelData) }
                            opacity: enabled ? 1 : 0.45
                            onTapped: panel.d.chooseRole(modelData)
                        }
                    }
                }

                PrinterDrawerLanguage { width: parent.width; drawer: panel.d; dt: panel.dt; lw: panel.lw; ink: panel.ink; muted: panel.muted; good: panel.good; bad: panel.bad }

                // Advanced: a collapsed group.
                Rectangle {
                    objectName: "printer-drawer-advanced"
                    width: parent.width; height: 48; radius: 12; color: panel.field
                    Text { x: 12; anchors.verticalCenter: parent.verticalCenter; text: panel.dt("hwHub.drawer.advanced"); color: panel.ink; font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.ExtraBold }
                    Text { anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; text: panel.advancedOpen ? "▴" : "▾"; color: panel.muted; font.pixelSize: 16 }
                    MouseArea { anchors.fill: parent; onClicked: panel.advancedOpen = !panel.advancedOpen }
                }
                Column {
                    visible: panel.advancedOpen
                    width: parent.width
                    spacing: 10
                    TextField {
                        id: hostField
                        objectName: "printer-drawer-host"
                        visible: panel.d !== null && panel.d.network
                        width: parent.width
                        placeholderText: "192.168.1.50"
                        LayoutMirroring.enabled: false
                        horizontalAlignment: TextInput.AlignLeft
                        inputMethodHints: Qt.ImhPreferNumbers
                        text: panel.d ? panel.d.hostText : ""
                        onEditingFinished: if (panel.d) panel.d.submitHost(text)
                        Text { anchors.bottom: parent.top; text: panel.dt("hwHub.drawer.address"); color: panel.muted; font.family: "Cairo"; font.pixelSize: 12 }
                    }
                    Item { visible: hostField.visible; width: 1; height: 6 }
                    TextField {
                        id: portField
                        objectName: "printer-drawer-port"
                        visible: panel.d !== null && panel.d.network
                        width: parent.width
                        LayoutMirroring.enabled: false
                        horizontalAlignment: TextInput.AlignLeft
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: panel.d ? panel.d.portText : ""
                        onAccepted: if (panel.d) panel.d.submitPort(text)
                        Text { anchors.bottom: parent.top; text: panel.dt("hwHub.drawer.port"); color: panel.muted; font.family: "Cairo"; font.pixelSize: 12 }
                    }
                    Text { visible: portField.visible; text: panel.dt("hwHub.drawer.portHint"); color: panel.muted; font.family: "Cairo"; font.pixelSize: 12 }
                    Connections {
                        target: panel.d
                        function onFieldsChanged() {
                            hostField.text = panel.d.hostText
                            portField.text = panel.d.portText
                        }
                    }
                    Text { text: panel.dt("hwHub.drawer.paper"); color: panel.ink; font.family: "Cairo"; font.pixelSize: 14; font.bold: true }
                    Row {
                        spacing: 8
                        Repeater {
                            model: [{ key: "mm80", text: "80 mm" }, { key: "mm58", text: "58 mm" }]
                            delegate: VoChoiceChip {
                                required property var modelData
                                objectName: "printer-drawer-paper-" + modelData.key
                                icon: "circle"
                                label: modelData.text
                                selected: panel.d !== null && panel.d.paper === modelData.key
                                onTapped: panel.d.choosePaper(modelData.key)
                            }
                        }
                    }
                    Row {
                        visible: panel.d !== null && panel.d.role === "receipt"
                        spacing: 12
                        Text { anchors.verticalCenter: parent.verticalCenter; text: panel.dt("hwHub.drawer.copies"); color: panel.ink; font.family: "Cairo"; font.pixelSize: 14; font.bold: true }
                        PosSecondaryButton {
                            objectName: "printer-drawer-copies-minus"
                            width: 48; height: 44; label: "−"
                            hasAction: panel.d !== null && panel.d.copies > 1
                            onClicked: panel.d.saveCopies(panel.d.copies - 1)
                        }
                        Text { objectName: "printer-drawer-copies"; width: 40; anchors.verticalCenter: parent.verticalCenter; horizontalAlignment: Text.AlignHCenter; text: panel.d ? panel.d.copies : ""; color: panel.ink; font.pixelSize: 16; font.weight: Font.ExtraBold }
                        PosSecondaryButton {
                            objectName: "printer-drawer-copies-plus"
                            width: 48; height: 44; label: "+"
                            hasAction: panel.d !== null && panel.d.copies < 5
                            onClicked: panel.d.saveCopies(panel.d.copies + 1)
                        }
                    }
                    PosSecondaryButton {
                        objectName: "printer-drawer-receipt-layout"
                        icon: "print"
                        label: panel.dt("hwHub.drawer.receiptLayout")
                        onClicked: panel.d.openReceiptLayout()
                    }
                }

                Rectangle { width: parent.width; height: 1; color: panel.border }
                Rectangle {
                    objectName: "printer-drawer-remove"
                    width: parent.width; height: 48; radius: 12; color: "transparent"
                    Accessible.role: Accessible.Button; Accessible.name: panel.dt("hwHub.drawer.remove")
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        KitIcon { width: 20; height: 20; name: "print_disabled"; color: panel.bad }
                        Text { text: panel.dt("hwHub.drawer.remove"); color: panel.bad; font.family: "Cairo"; font.pixelSize: 15; font.bold: true }
                    }
                    MouseArea { anchors.fill: parent; onClicked: panel.d.remove() }
                }
            }
        }
    }
}
