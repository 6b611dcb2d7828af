import QtQuick
import QtQuick.Controls
import Velmora

// What the server's offers evaluation did to the cart, under its lines: the
// applied badge, the voucher button or pill, the voucher's error, free
// items, a promotion the entered code displaced, the server's hints, and the
// offline line. Reads the cart's pricing through its panel model.
Column {
    id: panel
    objectName: "cart-offers-panel"
    property CartOffersPanelModel offers: CartControls.cart ? CartControls.cart.offersPanel : null
    readonly property color muted: PosThemeController.isDark ? "#CBD5E1" : "#64748B"
    spacing: 6

    component Pill: Rectangle {
        id: pill
        property color tint: AppTokens.success
        property string glyph: "offer"
        property string text
        property bool removable: false
        property string removeTip
        signal removed()
        width: panel.width
        height: Math.max(36, pillText.implicitHeight + 12)
        radius: 10
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.08)
        CartGlyph {
            id: pillIcon
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 18; height: 18
            name: pill.glyph
            color: pill.tint
        }
        Text {
            id: pillText
            anchors.left: pillIcon.right; anchors.leftMargin: 8
            anchors.right: removeButton.visible ? removeButton.left : parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            text: pill.text
            color: PosThemeController.isDark ? "#FFFFFF" : "#000000"
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        ToolButton {
            id: removeButton
            objectName: pill.objectName + "-remove"
            visible: pill.removable
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            ToolTip.visible: hovered
            ToolTip.text: pill.removeTip
            contentItem: KitIcon { width: 18; height: 18; name: "close"; color: "#DC2626" }
            onClicked: pill.removed()
        }
    }

    Item {
        width: panel.width
        height: 40
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Rectangle {
                objectName: "offers-applied-badge"
                visible: panel.offers && panel.offers.offersApplied
                height: 28
                width: badgeRow.implicitWidth + 16
                radius: 14
                color: Qt.rgba(AppTokens.success.r, AppTokens.success.g, AppTokens.success.b, 0.14)
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 6
                    CartGlyph { width: 16; height: 16; name: "offer"; color: AppTokens.success; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: Tr.t("offers.applied"); color: AppTokens.success; font.pixelSize: 12; font.weight: Font.DemiBold }
                }
            }
            BusyIndicator {
                objectName: "offers-loading"
                visible: panel.offers && panel.offers.loading
                running: visible
                width: 22; height: 22
            }
        }
        Button {
            objectName: "voucher-open"
            visible: panel.offers && panel.offers.voucherButtonVisible
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: Tr.t("offers.voucher")
            icon.width: 0
            onClicked: CartSheets.openVoucher()
        }
    }

    Pill {
        objectName: "voucher-applied-line"
        visible: panel.offers && panel.offers.voucherPillText.length > 0
        tint: ColorManager.blueMainColor
        glyph: "offer"
        text: panel.offers ? panel.offers.voucherPillText : ""
        removable: true
        removeTip: Tr.t("offers.removeVoucher")
        onRemoved: panel.offers.removeVoucher()
    }

    Text {
        objectName: "voucher-error"
        visible: panel.offers && panel.offers.voucherError.length > 0
        width: panel.width
        horizontalAlignment: Text.AlignLeft
        text: panel.offers ? panel.offers.voucherError : ""
        color: "#DC2626"
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    Repeater {
        model: panel.offers ? panel.offers.freeItems : null
        delegate: Pill {
            objectName: "offers-free-item-" + index
            tint: AppTokens.success
            glyph: "offer"
            text: model.text
        }
    }

    Text {
        objectName: "offers-blocked-by-code"
        visible: panel.offers && panel.offers.blockedByCodeText.length > 0
        width: panel.width
        horizontalAlignment: Text.AlignLeft
        text: panel.offers ? panel.offers.blockedByCodeText : ""
        color: panel.muted
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    Repeater {
        model: panel.offers ? panel.offers.nudges : null
        delegate: Text {
            objectName: "offers-nudge-" + index
            width: panel.width
            horizontalAlignment: Text.AlignLeft
            text: model.text
            color: ColorManager.accentColor
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }

    Text {
        objectName: "offers-unavailable"
        visible: panel.offers && panel.offers.unavailable
        width: panel.width
        horizontalAlignment: Text.AlignLeft
        text: Tr.t("offers.unavailable")
        color: panel.muted
        font.pixelSize: 12
    }
}
