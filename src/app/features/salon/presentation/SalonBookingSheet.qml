import QtQuick
import QtQuick.Controls
import Velmora

// The four-step booking of salon services: the client, the services and
// who does each, the day and a free start, then the confirmation with a
// note. The error line keeps its place above the buttons whether it shows
// or not, so the buttons stay where the finger is.
VoSheet {
    id: sheet
    property var model: null
    readonly property var st: sheet.model
    readonly property real sheetHeight: (sheet.parent ? sheet.parent.height : 720) * 0.94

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

    Item {
        id: frame
        objectName: "salonBooking.sheet"
        width: sheet.maxSheetWidth
        height: sheet.sheetHeight
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        readonly property int step: sheet.st ? sheet.st.step : 0
        // The whole sheet stands above the on-screen keyboard.
        readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

        Rectangle {
            id: handle
            anchors { top: parent.top; topMargin: 10; horizontalCenter: parent.horizontalCenter }
            width: 40; height: 4; radius: 2; color: AppTokens.border
        }

        Item {
            id: header
            anchors { top: handle.bottom; topMargin: 6; left: parent.left; right: parent.right; leftMargin: 20; rightMargin: 20 }
            height: 48
            Text {
                anchors { left: parent.left; right: closeButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("booking.salon.title")
                color: AppTokens.ink
                font.family: "Cairo"; font.pixelSize: 20; font.weight: Font.ExtraBold
            }
            PosSecondaryButton {
                id: closeButton
                objectName: "salonBooking.close"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 48; height: 48
                icon: "close"
                label: ""
                Accessible.name: Tr.t("booking.close")
                onClicked: sheet.st.dismiss()
            }
        }

        // Four numbered steps joined by short lines; those reached are in
        // the brand's colour and the current one's label is the boldest.
        Row {
            id: steps
            anchors { top: header.bottom; topMargin: 4; horizontalCenter: parent.horizontalCenter }
            height: 36
            spacing: 6
            Repeater {
                model: ["booking.salon.step_client", "booking.salon.step_services", "booking.salon.step_time", "booking.salon.step_confirm"]
                delegate: Row {
                    required property int index
                    required property string modelData
                    spacing: 6
                    height: 36
                    Rectangle {
                        visible: index > 0
                        width: 18; height: 2
                        anchors.verticalCenter: parent.verticalCenter
                        color: AppTokens.border
                    }
                    Rectangle {
                        width: 26; height: 26; radius: 13
                        anchors.verticalCenter: parent.verticalCenter
                        color: index <= frame.step ? AppTokens.brand : "#E2E8F0"
                        Text {
                            anchors.centerIn: parent
                            text: String(index + 1)
                            color: index <= frame.step ? "white" : "#64748B"
                            font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t(modelData)
                        color: index <= frame.step ? AppTokens.ink : "#64748B"
                        font.family: "Cairo"; font.pixelSize: 14
                        font.weight: index === frame.step ? Font.ExtraBold : Font.Medium
                    }
                }
            }
        }
        Rectangle {
            id: rule
            anchors { top: steps.bottom; topMargin: 6; left: parent.left; right: parent.right }
            height: 1
            color: AppTokens.border
        }

        Item {
            id: bodyArea
            anchors { top: rule.bottom; bottom: footer.top; left: parent.left; right: parent.right }

            // ---- client ----
            Flickable {
                id: clientBody
                objectName: "salonBooking.clientBody"
                visible: frame.step === 0
                anchors.fill: parent
                contentHeight: clientColumn.implicitHeight + 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: clientColumn
                    x: 20; y: 12
                    width: clientBody.width - 40
                    spacing: 10
                    Row {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: [
                                { key: "salonBooking.mode.existing", label: "booking.salon.client_existing", icon: "search", fresh: false },
                                { key: "salonBooking.mode.new", label: "booking.salon.client_new", icon: "person_add", fresh: true }
                            ]
                            delegate: Rectangle {
                                id: mode
                                required property var modelData
                                readonly property bool on: sheet.st && sheet.st.isNewClient === modelData.fresh
                                objectName: modelData.key
                                width: (clientColumn.width - 8) / 2
                                height: 48
                                radius: 12
                                color: on ? Qt.rgba(AppTokens.brand.r, AppTokens.brand.g, AppTokens.brand.b, 0.12) : "transparent"
                                border.width: on ? 2 : 1
                                border.color: on ? AppTokens.brand : "#E2E8F0"
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 8
                                    KitIcon { width: 20; height: 20; name: mode.modelData.icon; color: AppTokens.ink; anchors.verticalCenter: parent.verticalCenter }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Math.min(implicitWidth, mode.width - 48)
                                        elide: Text.ElideRight
                                        text: Tr.t(mode.modelData.label)
                                        color: AppTokens.ink
                                        font.family: "Cairo"; font.pixelSize: 14; font.weight: mode.on ? Font.Bold : Font.Medium
                                    }
                                }
                                MouseArea { anchors.fill: parent; onClicked: sheet.st.isNewClient = mode.modelData.fresh }
                            }
                        }
                    }

                    // A new client: her name and phone.
                    AppTextField {
                        id: nameField
                        objectName: "salonBooking.newName"
                        visible: sheet.st && sheet.st.isNewClient
                        width: parent.width
                        label: Tr.t("booking.client_name")
                        text: sheet.st ? sheet.st.name : ""
                        onEdited: (t) => sheet.st.name = t
                        onSubmitted: phoneField.forceActiveFocus()
                    }
                    AppTextField {
                        id: phoneField
                        objectName: "salonBooking.newPhone"
                        visible: sheet.st && sheet.st.isNewClient
                        width: parent.width
                        label: Tr.t("booking.client_phone")
                        text: sheet.st ? sheet.st.phone : ""
                        inputHints: Qt.ImhDialableCharactersOnly
                        onEdited: (t) => sheet.st.phone = t
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                    }
                    Text {
                        visible: sheet.st && sheet.st.isNewClient
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: Tr.t("booking.salon.phone_help")
                        color: "#64748B"
                        font.family: "Cairo"; font.pixelSize: 12
                    }

                    // An existing client: the search and what it found.
                    AppTextField {
                        objectName: "salonBooking.search"
                        visible: sheet.st && !sheet.st.isNewClient
                        width: parent.width
                        label: Tr.t("booking.salon.search_client")
                        text: sheet.st ? sheet.st.search : ""
                        onEdited: (t) => sheet.st.search = t
                    }
                    Item {
                        visible: sheet.st && !sheet.st.isNewClient
                        width: parent.width
                        height: 4
                        ProgressBar {
                            anchors.fill: parent
                            visible: sheet.st && sheet.st.searching
                            indeterminate: true
                        }
                    }
                    InlineNotice {
                        objectName: "salonBooking.noClients"
                        visible: sheet.st && !sheet.st.isNewClient && sheet.st.noClients
                        width: parent.width
                        tone: "info"
                        message: Tr.t("booking.salon.no_clients")
                    }
                    Repeater {
                        model: sheet.st && !sheet.st.isNewClient ? sheet.st.clients : null
                        delegate: Rectangle {
                            id: clientCard
                            required property string clientKey
                            required property string name
                            required property string phone
                            required property string visits
                            required property string noShows
                            required property bool selected
                            objectName: "salonBooking.client." + clientKey
                            width: clientColumn.width
                            height: 64
                            radius: 12
                            color: "transparent"
                            border.width: selected ? 2 : 1
                            border.color: selected ? AppTokens.brand : "#E2E8F0"
                            KitIcon {
                                id: avatar
                                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                                width: 28; height: 28; name: "people"; color: AppTokens.inkMuted
                            }
                            Column {
                                anchors { left: avatar.right; leftMargin: 10; right: check.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    text: clientCard.name
                                    color: AppTokens.ink
                                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                                }
                                // Phone, visits and no-shows in that order from
                                // the left, in every language.
                                Item {
                                    width: parent.width
                                    height: facts.height
                                    Row {
                                        id: facts
                                        LayoutMirroring.enabled: false
                                        anchors.left: parent.left
                                        spacing: 6
                                        Repeater {
                                            model: [clientCard.phone, clientCard.visits, clientCard.noShows].filter(function(t) { return t !== "" })
                                            delegate: Text {
                                                required property int index
                                                required property string modelData
                                                text: (index > 0 ? "· " : "") + modelData
                                                textFormat: Text.PlainText
                                                color: "#64748B"
                                                font.family: "Cairo"; font.pixelSize: 13
                                            }
                                        }
                                    }
                                }
                            }
                            KitIcon {
                                id: check
                                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                                width: 22; height: 22
                                visible: clientCard.selected
                                name: "check_circle"
                                color: AppTokens.brand
                            }
                            MouseArea { anchors.fill: parent; onClicked: sheet.st.selectClient(clientCard.clientKey) }
                        }
                    }
                }
            }

            // ---- services ----
            Flickable {
                id: servicesBody
                objectName: "salonBooking.servicesBody"
                visible: frame.step === 1
                anchors.fill: parent
                contentHeight: servicesColumn.implicitHeight + 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: servicesColumn
                    x: 20; y: 12
                    width: servicesBody.width - 40
                    spacing: 10
                    InlineNotice {
                        visible: sheet.st && sheet.st.servicesPhase === "error"
                        width: parent.width
                        tone: "error"
                        message: sheet.st ? sheet.st.servicesError : ""
                    }
                    BusyIndicator {
                        visible: sheet.st && sheet.st.servicesPhase === "loading"
                        running: visible
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                    InlineNotice {
                        visible: sheet.st && sheet.st.servicesPhase === "empty"
                        width: parent.width
                        tone: "info"
                        message: Tr.t("booking.salon.no_services")
                    }
                    Repeater {
                        model: sheet.st ? sheet.st.services : null
                        delegate: Rectangle {
                            id: serviceCard
                            required property string serviceId
                            required property string name
                            required property string subtitle
                            required property bool tickable
                            required property bool chosen
                            required property var staffIds
                            required property var staffNames
                            required property string staffChosen
                            width: servicesColumn.width
                            height: serviceColumn.implicitHeight + 16
                            radius: 12
                            color: "transparent"
                            border.width: chosen ? 2 : 1
                            border.color: chosen ? AppTokens.brand : "#E2E8F0"
                            Column {
                                id: serviceColumn
                                x: 12; y: 8
                                width: parent.width - 24
                                spacing: 6
                                Item {
                                    objectName: "salonBooking.service." + serviceCard.serviceId
                                    width: parent.width
                                    height: 52
                                    opacity: serviceCard.tickable ? 1 : 0.55
                                    Rectangle {
                                        id: box
                                        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                                        width: 22; height: 22; radius: 5
                                        color: serviceCard.chosen ? AppTokens.brand : "transparent"
                                        border.width: 2
                                        border.color: serviceCard.chosen ? AppTokens.brand : "#94A3B8"
                                        KitIcon { anchors.centerIn: parent; width: 16; height: 16; visible: serviceCard.chosen; name: "check"; color: "white" }
                                    }
                                    Column {
                                        anchors { left: box.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
                                        Text {
                                            width: parent.width
                                            elide: Text.ElideRight
                                            horizontalAlignment: Text.AlignLeft
                                            text: serviceCard.name
                                            color: AppTokens.ink
                                            font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                                        }
                                        Text {
                                            width: parent.width
                                            elide: Text.ElideRight
                                            horizontalAlignment: Text.AlignLeft
                                            text: serviceCard.subtitle
                                            color: "#64748B"
                                            font.family: "Cairo"; font.pixelSize: 13
                                        }
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        enabled: serviceCard.tickable
                                        onClicked: sheet.st.toggle(serviceCard.serviceId)
                                    }
                                }
                                Text {
                                    visible: serviceCard.chosen
                                    width: parent.width
                                    horizontalAlignment: Text.AlignLeft
                                    text: Tr.t("booking.salon.who")
                                    color: AppTokens.ink
                                    font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.DemiBold
                                }
                                Flow {
                                    visible: serviceCard.chosen
                                    width: parent.width
                                    spacing: 8
                                    Repeater {
                                        model: serviceCard.chosen ? serviceCard.staffIds : []
                                        delegate: PosFilterChip {
                                            required property int index
                                            required property string modelData
                                            objectName: "salonBooking.staff." + serviceCard.serviceId + "." + modelData
                                            label: serviceCard.staffNames[index]
                                            selected: serviceCard.staffChosen === modelData
                                            onClicked: sheet.st.chooseStaff(serviceCard.serviceId, modelData)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // ---- time ----
            Item {
                id: timeBody
                objectName: "salonBooking.timeBody"
                visible: frame.step === 2
                anchors { fill: parent; leftMargin: 20; rightMargin: 20 }
                BookingSectionTitle {
                    id: dayTitle
                    width: parent.width
                    text: Tr.t("booking.table.day")
                }
                BookingDateStrip {
                    id: dayStrip
                    anchors.top: dayTitle.bottom
                    width: parent.width
                    keyPrefix: "salonBooking.day"
                    dayCount: 14
                    selectedDay: sheet.st ? sheet.st.day : undefined
                    onDaySelected: (day) => sheet.st.pickDay(day)
                }
                BookingSectionTitle {
                    id: timesTitle
                    anchors.top: dayStrip.bottom
                    width: parent.width
                    text: Tr.t("booking.salon.free_times")
                }
                Item {
                    anchors { top: timesTitle.bottom; bottom: parent.bottom; left: parent.left; right: parent.right }
                    BusyIndicator {
                        visible: sheet.st && sheet.st.loadingOptions
                        running: visible
                        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
                    }
                    InlineNotice {
                        objectName: "salonBooking.optionsError"
                        visible: sheet.st && !sheet.st.loadingOptions && sheet.st.optionsError !== ""
                        width: parent.width
                        tone: "error"
                        message: sheet.st ? sheet.st.optionsError : ""
                    }
                    InlineNotice {
                        objectName: "salonBooking.noSlots"
                        visible: sheet.st && sheet.st.noSlots
                        width: parent.width
                        tone: "info"
                        message: Tr.t("booking.salon.no_slots")
                    }
                    // Built as it scrolls: a day may offer thousands of starts.
                    GridView {
                        id: slotGrid
                        objectName: "salonBooking.slots"
                        anchors.fill: parent
                        anchors.bottomMargin: 8
                        visible: sheet.st && !sheet.st.loadingOptions && sheet.st.optionsError === ""
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        readonly property int columns: Math.max(1, Math.floor(width / 150))
                        cellWidth: Math.floor(width / columns)
                        cellHeight: 56
                        model: sheet.st ? sheet.st.options : null
                        delegate: Item {
                            required property int slotIndex
                            required property string label
                            required property bool selected
                            width: slotGrid.cellWidth
                            height: slotGrid.cellHeight
                            PosFilterChip {
                                objectName: "salonBooking.slot." + parent.slotIndex
                                anchors { fill: parent; rightMargin: 8; bottomMargin: 8 }
                                label: parent.label
                                selected: parent.selected
                                onClicked: sheet.st.chooseOption(parent.slotIndex)
                            }
                        }
                    }
                }
            }

            // ---- confirm ----
            Flickable {
                id: confirmBody
                objectName: "salonBooking.confirmBody"
                visible: frame.step === 3
                anchors.fill: parent
                contentHeight: confirmColumn.implicitHeight + 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: confirmColumn
                    x: 20; y: 12
                    width: confirmBody.width - 40
                    spacing: 8
                    Item {
                        width: parent.width
                        height: 30
                        KitIcon {
                            id: personIcon
                            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                            width: 20; height: 20; name: "people"; color: AppTokens.inkMuted
                        }
                        Text {
                            objectName: "salonBooking.clientName"
                            anchors { left: personIcon.right; leftMargin: 8; right: clientPhone.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.st ? sheet.st.clientName : ""
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.Bold
                        }
                        Text {
                            id: clientPhone
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            text: sheet.st ? sheet.st.clientPhone : ""
                            textFormat: Text.PlainText
                            color: AppTokens.inkMuted
                            font.family: "Cairo"; font.pixelSize: 14
                        }
                    }
                    Item {
                        width: parent.width
                        height: 30
                        KitIcon {
                            id: calendarIcon
                            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                            width: 20; height: 20; name: "schedule"; color: AppTokens.inkMuted
                        }
                        Text {
                            objectName: "salonBooking.when"
                            anchors { left: calendarIcon.right; leftMargin: 8; right: parent.right; verticalCenter: parent.verticalCenter }
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.st ? sheet.st.whenText : ""
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 15
                        }
                    }
                    Rectangle { width: parent.width; height: 1; color: AppTokens.border }
                    Repeater {
                        model: sheet.st ? sheet.st.lines : null
                        delegate: Item {
                            id: line
                            required property string lineKey
                            required property string name
                            required property string detail
                            required property string price
                            objectName: "salonBooking.line." + lineKey
                            width: confirmColumn.width
                            height: lineText.implicitHeight + 10
                            Column {
                                id: lineText
                                anchors { left: parent.left; right: linePrice.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    text: line.name
                                    color: AppTokens.ink
                                    font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.Bold
                                }
                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    text: line.detail
                                    color: "#64748B"
                                    font.family: "Cairo"; font.pixelSize: 13
                                }
                            }
                            Text {
                                id: linePrice
                                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                text: line.price
                                color: AppTokens.ink
                                font.family: "Cairo"; font.pixelSize: 15
                            }
                        }
                    }
                    Rectangle { width: parent.width; height: 1; color: AppTokens.border }
                    Item {
                        width: parent.width
                        height: 32
                        Text {
                            anchors { left: parent.left; right: totalPrice.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            text: sheet.st ? sheet.st.totalLabel : ""
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.ExtraBold
                        }
                        Text {
                            id: totalPrice
                            objectName: "salonBooking.total"
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            text: sheet.st ? sheet.st.totalPrice : ""
                            color: AppTokens.ink
                            font.family: "Cairo"; font.pixelSize: 16; font.weight: Font.ExtraBold
                        }
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("booking.notes")
                        color: AppTokens.ink
                        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                    }
                    TextArea {
                        id: notesArea
                        objectName: "salonBooking.notes"
                        width: parent.width
                        height: Math.max(implicitHeight, 64)
                        wrapMode: TextEdit.Wrap
                        text: sheet.st ? sheet.st.notes : ""
                        font.family: "Cairo"; font.pixelSize: 15
                        color: AppTokens.ink
                        onTextChanged: {
                            if (length > 500) remove(500, length)
                            if (sheet.st && sheet.st.notes !== text) sheet.st.notes = text
                        }
                        background: Rectangle { radius: 8; color: AppTokens.surface; border.width: 1.5; border.color: notesArea.activeFocus ? AppTokens.brand : AppTokens.border }
                    }
                    InlineNotice {
                        width: parent.width
                        tone: "info"
                        message: Tr.t("booking.salon.pay_at_checkout")
                    }
                }
            }
        }

        Column {
            id: footer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 20; rightMargin: 20; bottomMargin: 16 + frame.keyboardInset }
            spacing: 8
            Item {
                width: parent.width
                height: 48
                InlineNotice {
                    objectName: "salonBooking.error"
                    visible: sheet.st && sheet.st.bookError !== ""
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                    tone: "error"
                    message: sheet.st ? sheet.st.bookError : ""
                }
            }
            Row {
                width: parent.width
                height: 52
                spacing: 10
                PosSecondaryButton {
                    id: backButton
                    objectName: "salonBooking.back"
                    visible: frame.step > 0
                    width: visible ? Math.min(160, parent.width / 3) : 0
                    height: 52
                    label: Tr.t("booking.back")
                    hasAction: sheet.st && !sheet.st.saving
                    onClicked: sheet.st.back()
                }
                PosPrimaryButton {
                    objectName: "salonBooking.next"
                    width: parent.width - (backButton.visible ? backButton.width + parent.spacing : 0)
                    height: 52
                    label: sheet.st ? sheet.st.nextLabel : ""
                    hasAction: sheet.st && sheet.st.canNext
                    busy: sheet.st && sheet.st.saving
                    onClicked: sheet.st.next()
                }
            }
        }
    }
}
