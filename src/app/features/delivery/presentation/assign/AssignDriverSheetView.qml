import QtQuick
import QtQuick.Controls
import Velmora

// The assign-driver sheet: 75 % of the window high, white, rounded on top,
// with its own notice host. The title row with "Later", the payment block,
// the search (asked on submit), the two driver sections and, when offers
// are allowed, the offer to the platform's drivers.
Popup {
    id: sheet
    property AssignDriverSheet model: null

    modal: true
    dim: true
    focus: true
    padding: 0
    width: parent ? Math.min(parent.width, 840) : 840
    height: parent ? Math.round(parent.height * 0.75) : 540
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    background: Rectangle {
        color: "#FFFFFF"
        radius: 24
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 24; color: parent.color }
    }

    Component.onCompleted: Qt.callLater(function() { sheet.open() })
    onClosed: if (sheet.model && !sheet.model.isFinished) sheet.model.later()
    Connections {
        target: sheet.model
        function onFinished() { if (sheet.visible) sheet.close() }
    }

    contentItem: AppNoticeHost {
        id: noticeHost
        objectName: "assign.sheet"
        LayoutMirroring.enabled: I18n.isRtl
        LayoutMirroring.childrenInherit: true
        global: false
        reduceMotion: NavFeedback ? NavFeedback.reduceMotion() : false
        Component.onCompleted: if (sheet.model) sheet.model.noticeContext = noticeHost
        readonly property var m: sheet.model

        Item {
            id: titleRow
            x: 20; y: 16
            width: parent.width - 40
            height: 44
            Text {
                anchors.left: parent.left
                anchors.right: laterButton.left; anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: Tr.t("delivery.assignDriver")
                color: "#0F172A"
                font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.Bold
            }
            AppButton {
                id: laterButton
                objectName: "assign.later"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                variant: "outline"
                size: "sm"
                label: Tr.t("delivery.later")
                onClicked: if (noticeHost.m) noticeHost.m.later()
            }
        }

        Column {
            id: top
            anchors.top: titleRow.bottom
            anchors.topMargin: 8
            x: 20
            width: parent.width - 40
            spacing: 10

            Rectangle {
                id: box
                readonly property string kind: noticeHost.m ? noticeHost.m.paymentBox : ""
                readonly property color tone: kind === "done" ? "#00CC66" : "#FF6666"
                objectName: kind === "done" ? "assign.convertDone" : "assign.paymentBlock"
                visible: kind.length > 0
                width: parent.width
                height: visible ? boxColumn.implicitHeight + 24 : 0
                radius: 12
                color: Qt.rgba(tone.r, tone.g, tone.b, 0.08)
                border.width: 1
                border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.35)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: boxText.text
                Column {
                    id: boxColumn
                    x: 12; y: 12
                    width: parent.width - 24
                    spacing: 8
                    Row {
                        width: parent.width
                        spacing: 8
                        KitIcon { width: 20; height: 20; name: box.kind === "done" ? "check" : "error"; color: box.tone }
                        Text {
                            id: boxText
                            objectName: box.objectName + ".text"
                            width: parent.width - 28
                            wrapMode: Text.Wrap
                            text: noticeHost.m ? noticeHost.m.paymentText : ""
                            color: "#0F172A"
                            font.family: "Cairo"; font.pixelSize: 13
                        }
                    }
                    Column {
                        visible: noticeHost.m && noticeHost.m.showSwitch
                        width: parent.width
                        spacing: 6
                        AppButton {
                            objectName: "assign.convertToCod"
                            anchors.left: parent.left
                            icon: "payments"
                            label: Tr.t("delivery.convertToCod")
                            loading: noticeHost.m ? noticeHost.m.converting : false
                            hasAction: noticeHost.m ? noticeHost.m.switchEnabled : false
                            onClicked: noticeHost.m.convertToCod()
                        }
                        Text {
                            objectName: "assign.convertReason"
                            visible: text.length > 0
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: noticeHost.m ? noticeHost.m.switchReason : ""
                            color: "#64748B"
                            font.family: "Cairo"; font.pixelSize: 12
                        }
                        Text {
                            objectName: "assign.convertError"
                            visible: text.length > 0
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: noticeHost.m ? noticeHost.m.convertError : ""
                            color: "#DC2626"
                            font.family: "Cairo"; font.pixelSize: 12
                        }
                    }
                }
            }

            PosSearchField {
                id: search
                objectName: "assign.search"
                width: parent.width
                hint: Tr.t("delivery.searchDrivers")
                onAccepted: if (noticeHost.m) noticeHost.m.search(text)
            }
        }

        Item {
            id: listArea
            anchors.top: top.bottom
            anchors.topMargin: 10
            anchors.bottom: offer.top
            anchors.bottomMargin: 10
            x: 20
            width: parent.width - 40
            readonly property string phase: noticeHost.m ? noticeHost.m.listPhase : "loading"
            BusyIndicator { anchors.centerIn: parent; visible: listArea.phase === "loading"; running: visible }
            ReportMessage {
                objectName: "assign.listMessage"
                anchors.fill: parent
                visible: listArea.phase === "failure" || listArea.phase === "empty"
                message: noticeHost.m ? noticeHost.m.listMessage : ""
                retryable: noticeHost.m ? noticeHost.m.listRetry : false
                onRetry: noticeHost.m.retry()
            }
            ListView {
                id: drivers
                objectName: "assign.drivers"
                anchors.fill: parent
                visible: listArea.phase === "list"
                clip: true
                spacing: 8
                model: noticeHost.m ? noticeHost.m.drivers : null
                delegate: Loader {
                    width: ListView.view.width
                    readonly property var row: model
                    sourceComponent: model.section ? sectionTitle : driverTile
                }
            }
        }

        Component {
            id: sectionTitle
            Text {
                text: parent ? parent.row.title : ""
                color: "#475569"
                font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.Bold
                topPadding: 6
            }
        }
        Component {
            id: driverTile
            Rectangle {
                readonly property var row: parent ? parent.row : null
                objectName: row ? "assign.driver." + row.driverId : ""
                implicitHeight: Math.max(64, tileColumn.implicitHeight + 20)
                radius: 12
                color: "#F8FAFC"
                border.width: 1
                border.color: "#E2E8F0"
                Rectangle {
                    id: avatar
                    anchors.left: parent.left; anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40; height: 40; radius: 20
                    readonly property color p: ColorManager.brandInk
                    color: Qt.rgba(p.r, p.g, p.b, 0.10)
                    KitIcon { anchors.centerIn: parent; width: 22; height: 22; name: "delivery"; color: avatar.p }
                }
                Column {
                    id: tileColumn
                    anchors.left: avatar.right; anchors.leftMargin: 10
                    anchors.right: action.left; anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    // Aligned to the start, mirrored in Arabic: a driver's
                    // Latin name would otherwise keep to the left.
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: row ? row.title : ""
                        color: "#0F172A"
                        font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: row ? row.details : ""
                        color: "#64748B"
                        font.family: "Cairo"; font.pixelSize: 12
                    }
                    Text {
                        visible: text.length > 0
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: row ? row.owes : ""
                        color: ColorManager.accentColor
                        font.family: "Cairo"; font.pixelSize: 12
                    }
                    Text {
                        visible: row ? row.atCapacity : false
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("delivery.atCapacity")
                        color: "#DC2626"
                        font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Bold
                    }
                }
                Item {
                    id: action
                    anchors.right: parent.right; anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: row && row.direct ? assignButton.implicitWidth : viaChip.implicitWidth
                    height: 40
                    AppButton {
                        id: assignButton
                        objectName: row ? "assign.driver." + row.driverId + ".assign" : ""
                        visible: row ? row.direct : false
                        anchors.centerIn: parent
                        size: "sm"
                        label: Tr.t("delivery.assign")
                        loading: row ? row.assigning : false
                        hasAction: row ? row.assignEnabled : false
                        onClicked: noticeHost.m.assign(row.driverId)
                    }
                    DeliveryStatusChip {
                        id: viaChip
                        visible: row ? !row.direct : false
                        anchors.centerIn: parent
                        label: Tr.t("delivery.viaOffer")
                        role: "accent"
                    }
                }
            }
        }

        Column {
            id: offer
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            x: 20
            width: parent.width - 40
            spacing: 8
            visible: noticeHost.m ? noticeHost.m.allowOffer : false
            height: visible ? implicitHeight : 0
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: Tr.t("delivery.platformOfferHint")
                color: "#64748B"
                font.family: "Cairo"; font.pixelSize: 12
            }
            AppButton {
                objectName: "assign.sendOffer"
                fullWidth: true
                width: parent.width
                icon: "campaign"
                label: Tr.t("delivery.sendOffer")
                loading: noticeHost.m ? noticeHost.m.offerInFlight : false
                hasAction: noticeHost.m ? !noticeHost.m.busy : false
                onClicked: noticeHost.m.sendOffer()
            }
        }
    }
}
