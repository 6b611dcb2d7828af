import QtQuick
import QtQuick.Controls
import Velmora

// A walk-in booked for today: the services, the one staff member who does
// them all, one of her free starts, then Book. It only goes forward; it is
// dragged down or tapped outside to leave. The failure line keeps its
// place under the starts, so Book stays where the finger is.
VoSheet {
    id: sheet
    property var model: null
    readonly property var st: sheet.model

    onClosed: if (sheet.st && !sheet.st.isFinished) sheet.st.dismiss()
    Connections {
        target: sheet.st
        ignoreUnknownSignals: true
        function onFinished() { sheet.close() }
    }
    Connections {
        target: Tr
        ignoreUnknownSignals: true
        function onChanged() { if (sheet.st) sheet.st.relabel() }
    }

    component ErrorRetry: Column {
        id: retry
        property string message
        signal retryClicked()
        spacing: 12
        Text {
            width: retry.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: retry.message
            color: AppTokens.ink
            font.family: "Cairo"; font.pixelSize: 15
        }
        PosPrimaryButton {
            objectName: "walkIn.retry"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 48
            label: Tr.t("salon.retry")
            onClicked: retry.retryClicked()
        }
    }

    Item {
        id: frame
        objectName: "walkIn.sheet"
        width: sheet.maxSheetWidth
        height: 480 + 32 + 14 + keyboardInset
        // Padded above the on-screen keyboard.
        readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        readonly property int step: sheet.st ? sheet.st.step : 0

        Rectangle {
            id: handle
            anchors { top: parent.top; topMargin: 10; horizontalCenter: parent.horizontalCenter }
            width: 40; height: 4; radius: 2; color: AppTokens.border
        }

        Item {
            id: content
            anchors { top: handle.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 16 + frame.keyboardInset }

            Text {
                id: title
                width: parent.width
                height: 36
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: Tr.t("salon.walk_in_booking")
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.ExtraBold
            }
            Text {
                id: stepLabel
                anchors.top: title.bottom
                width: parent.width
                height: 32
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                visible: !(frame.step === 0 && sheet.st && sheet.st.servicesPhase !== "ready")
                         && !(frame.step === 2 && sheet.st && sheet.st.slotsPhase !== "ready")
                text: frame.step === 0 ? Tr.t("salon.select_service")
                    : frame.step === 1 ? Tr.t("salon.select_staff") : Tr.t("salon.select_slot")
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
            }

            Item {
                id: stepArea
                anchors { top: stepLabel.bottom; bottom: bottomBar.top; bottomMargin: 8; left: parent.left; right: parent.right }

                // ---- services ----
                BusyIndicator {
                    visible: frame.step === 0 && sheet.st && sheet.st.servicesPhase === "loading"
                    running: visible
                    anchors.centerIn: parent
                }
                ErrorRetry {
                    visible: frame.step === 0 && sheet.st && sheet.st.servicesPhase === "error"
                    width: Math.min(parent.width, 420)
                    anchors.centerIn: parent
                    message: sheet.st ? sheet.st.servicesError : ""
                    onRetryClicked: sheet.st.retryServices()
                }
                ListView {
                    id: serviceList
                    visible: frame.step === 0 && sheet.st && sheet.st.servicesPhase === "ready"
                    anchors.fill: parent
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: sheet.st ? sheet.st.services : null
                    delegate: Item {
                        id: tile
                        required property string serviceId
                        required property string name
                        required property string subtitle
                        required property bool ticked
                        objectName: "walkIn.service." + serviceId
                        width: serviceList.width
                        height: 56
                        Rectangle {
                            id: box
                            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
                            width: 22; height: 22; radius: 5
                            color: tile.ticked ? AppTokens.brand : "transparent"
                            border.width: 2
                            border.color: tile.ticked ? AppTokens.brand : "#94A3B8"
                            KitIcon { anchors.centerIn: parent; width: 16; height: 16; visible: tile.ticked; name: "check"; color: "white" }
                        }
                        Column {
                            anchors { left: box.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: tile.name
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                            }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                text: tile.subtitle
                                color: "#64748B"
                                font.family: "Cairo"; font.pixelSize: 13
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: sheet.st.toggle(tile.serviceId) }
                    }
                }

                // ---- staff ----
                ListView {
                    id: staffList
                    visible: frame.step === 1
                    anchors.fill: parent
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: sheet.st ? sheet.st.staff : null
                    delegate: Item {
                        id: staffTile
                        required property string staffId
                        required property string name
                        required property bool selected
                        objectName: "walkIn.staff." + staffId
                        width: staffList.width
                        height: 52
                        Rectangle {
                            id: radio
                            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
                            width: 22; height: 22; radius: 11
                            color: "transparent"
                            border.width: 2
                            border.color: staffTile.selected ? AppTokens.brand : "#94A3B8"
                            Rectangle {
                                anchors.centerIn: parent
                                width: 12; height: 12; radius: 6
                                visible: staffTile.selected
                                color: AppTokens.brand
                            }
                        }
                        Text {
                            anchors { left: radio.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: staffTile.name
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 15; font.weight: staffTile.selected ? Font.Bold : Font.Medium
                        }
                        MouseArea { anchors.fill: parent; onClicked: sheet.st.chooseStaff(staffTile.staffId) }
                    }
                }

                // ---- slot ----
                BusyIndicator {
                    visible: frame.step === 2 && sheet.st && sheet.st.slotsPhase === "loading"
                    running: visible
                    anchors.centerIn: parent
                }
                ErrorRetry {
                    visible: frame.step === 2 && sheet.st && sheet.st.slotsPhase === "error"
                    width: Math.min(parent.width, 420)
                    anchors.centerIn: parent
                    message: sheet.st ? sheet.st.availabilityError : ""
                    onRetryClicked: sheet.st.retrySlots()
                }
                Text {
                    objectName: "walkIn.noSlots"
                    visible: frame.step === 2 && sheet.st && sheet.st.noSlots
                    anchors.centerIn: parent
                    text: Tr.t("salon.no_slots_available")
                    color: AppTokens.inkMuted
                    font.family: "Cairo"; font.pixelSize: 15
                }
                GridView {
                    id: slotGrid
                    visible: frame.step === 2 && sheet.st && sheet.st.slotsPhase === "ready" && !sheet.st.noSlots
                    anchors { fill: parent; bottomMargin: 28 }
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    // Three columns 8 apart, each cell 2.2 times as wide as high.
                    cellWidth: Math.floor(width / 3)
                    cellHeight: Math.floor((cellWidth - 8) / 2.2) + 8
                    model: sheet.st ? sheet.st.freeTimes : null
                    delegate: Item {
                        id: cell
                        required property int slotIndex
                        required property string label
                        required property bool selected
                        width: slotGrid.cellWidth
                        height: slotGrid.cellHeight
                        Rectangle {
                            objectName: "walkIn.slot." + cell.slotIndex
                            anchors { fill: parent; rightMargin: 8; bottomMargin: 8 }
                            radius: 10
                            color: cell.selected ? Qt.rgba(AppTokens.brand.r, AppTokens.brand.g, AppTokens.brand.b, 0.15) : "transparent"
                            border.width: 1
                            border.color: cell.selected ? AppTokens.brand : "#CBD5E1"
                            Text {
                                anchors.centerIn: parent
                                text: cell.label
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 16; font.weight: cell.selected ? Font.Bold : Font.Medium
                            }
                            MouseArea { anchors.fill: parent; onClicked: sheet.st.chooseSlot(cell.slotIndex) }
                        }
                    }
                }
                Text {
                    objectName: "walkIn.failed"
                    visible: frame.step === 2 && sheet.st && sheet.st.bookFailed
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 24
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: Tr.t("salon.booking_failed")
                    color: "#B91C1C"
                    font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                }
            }

            Item {
                id: bottomBar
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 52
                PosPrimaryButton {
                    objectName: "walkIn.next.toStaff"
                    visible: frame.step === 0
                    anchors.fill: parent
                    label: Tr.t("Next")
                    hasAction: sheet.st && sheet.st.canToStaff
                    onClicked: sheet.st.toStaff()
                }
                PosPrimaryButton {
                    objectName: "walkIn.next.toSlot"
                    visible: frame.step === 1
                    anchors.fill: parent
                    label: Tr.t("Next")
                    hasAction: sheet.st && sheet.st.canToSlot
                    onClicked: sheet.st.toSlot()
                }
                PosPrimaryButton {
                    objectName: "walkIn.book"
                    visible: frame.step === 2
                    anchors.fill: parent
                    label: Tr.t("salon.book")
                    hasAction: sheet.st && sheet.st.canBook
                    busy: sheet.st && sheet.st.saving
                    onClicked: sheet.st.book()
                }
            }
        }
    }
}
