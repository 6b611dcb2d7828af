import QtQuick
import QtQuick.Controls
import Velmora

// The company tax invoice sheet over the pay screen. Its fields start from
// the cart's buyer; what it checks and keeps is PayScreen.buyer's.
Popup {
    id: sheet
    objectName: "zatca-buyer-sheet"
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width - 32, 560) : 560
    height: Math.min(content.implicitHeight + 48, parent ? parent.height * 0.92 : 700)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    readonly property var buyer: PayScreen ? PayScreen.buyer : null
    readonly property int revision: buyer ? buyer.errorsRevision : 0
    onClosed: if (buyer && buyer.open) buyer.close()
    Connections {
        target: sheet.buyer
        function onOpenChanged() {
            if (!sheet.buyer.open) { sheet.close(); return }
            for (const f of [nameField, vatField, crnField, buildingField, streetField, districtField, cityField, postalField])
                f.text = sheet.buyer.initial(f.key)
            sheet.open()
        }
    }
    function messageOf(key) { return revision >= 0 && buyer ? buyer.errorOf(key) : "" }
    function edited() {
        buyer.edited(nameField.text, vatField.text, crnField.text, buildingField.text, streetField.text,
                     districtField.text, cityField.text, postalField.text)
    }
    background: Rectangle { radius: 16; color: ColorManager.surfaceColor }

    Flickable {
        anchors.fill: parent
        LayoutMirroring.enabled: Tr.isRtl
        LayoutMirroring.childrenInherit: true
        contentHeight: content.implicitHeight
        clip: true
        Column {
            id: content
            width: parent.width
            spacing: 12
            Row {
                width: parent.width
                spacing: 8
                Column {
                    width: parent.width - closeButton.width - 8
                    spacing: 4
                    Text {
                        text: Tr.t("zatcaBuyer.title")
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: ColorManager.inkColor
                    }
                    Text {
                        width: parent.width
                        text: Tr.t("zatcaBuyer.subtitle")
                        wrapMode: Text.WordWrap
                        font.pixelSize: 13
                        color: ColorManager.mutedOr("#64748B")
                    }
                }
                PayHeaderButton {
                    id: closeButton
                    objectName: "zatca-buyer-close"
                    label: "×"
                    ToolTip.visible: hovered
                    ToolTip.text: Tr.t("zatcaBuyer.close")
                    onClicked: sheet.buyer.close()
                }
            }
            ZatcaBuyerField {
                id: nameField
                key: "name"; label: Tr.t("zatcaBuyer.name"); maxLength: 191
                width: parent.width; message: sheet.messageOf(key); onEdited: sheet.edited()
            }
            Row {
                width: parent.width
                spacing: 12
                ZatcaBuyerField {
                    id: vatField
                    key: "vat"; label: Tr.t("zatcaBuyer.vat"); maxLength: 15; digits: true
                    width: (parent.width - 12) / 2; message: sheet.messageOf(key); onEdited: sheet.edited()
                }
                ZatcaBuyerField {
                    id: crnField
                    key: "crn"; label: Tr.t("zatcaBuyer.crn"); maxLength: 10; digits: true
                    width: (parent.width - 12) / 2; message: sheet.messageOf(key); onEdited: sheet.edited()
                }
            }
            Text {
                text: Tr.t("zatcaBuyer.address")
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: ColorManager.inkColor
            }
            Row {
                width: parent.width
                spacing: 12
                ZatcaBuyerField {
                    id: buildingField
                    key: "building"; label: Tr.t("zatcaBuyer.building"); maxLength: 4; digits: true
                    width: (parent.width - 12) / 2; message: sheet.messageOf(key); onEdited: sheet.edited()
                }
                ZatcaBuyerField {
                    id: streetField
                    key: "street"; label: Tr.t("zatcaBuyer.street"); maxLength: 191
                    width: (parent.width - 12) / 2; message: sheet.messageOf(key); onEdited: sheet.edited()
                }
            }
            Row {
                width: parent.width
                spacing: 12
                ZatcaBuyerField {
                    id: districtField
                    key: "district"; label: Tr.t("zatcaBuyer.district"); maxLength: 191
                    width: (parent.width - 12) / 2; message: sheet.messageOf(key); onEdited: sheet.edited()
                }
                ZatcaBuyerField {
                    id: cityField
                    key: "city"; label: Tr.t("zatcaBuyer.city"); maxLength: 120
                    width: (parent.width - 12) / 2; message: sheet.messageOf(key); onEdited: sheet.edited()
                }
            }
            ZatcaBuyerField {
                id: postalField
                key: "postal"; label: Tr.t("zatcaBuyer.postal"); maxLength: 5; digits: true
                width: (parent.width - 12) / 2; message: sheet.messageOf(key); onEdited: sheet.edited()
            }
            Row {
                width: parent.width
                spacing: 12
                PayChoiceButton {
                    objectName: "zatca-buyer-save"
                    width: (parent.width - 12) * 2 / 3
                    label: Tr.t("zatcaBuyer.save")
                    selected: true
                    onClicked: sheet.buyer.save(nameField.text, vatField.text, crnField.text, buildingField.text,
                                                streetField.text, districtField.text, cityField.text, postalField.text)
                }
                PayChoiceButton {
                    objectName: "zatca-buyer-clear"
                    width: (parent.width - 12) / 3
                    label: sheet.buyer && sheet.buyer.hasBuyer ? Tr.t("zatcaBuyer.simplified") : Tr.t("zatcaBuyer.cancel")
                    onClicked: {
                        if (sheet.buyer.hasBuyer) sheet.buyer.clear()
                        else sheet.buyer.close()
                    }
                }
            }
        }
    }
}
