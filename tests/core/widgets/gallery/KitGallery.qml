import QtQuick
import QtQuick.Controls
import Velmora

// A test-only page with the kit's pieces side by side, for screenshots.
Rectangle {
    id: root
    width: 1100; height: 860
    color: PosThemeController.isBlack ? "black" : PosThemeController.isDark ? "#0E1424" : "#F3F6FA"
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true
    readonly property bool ar: I18n.isArabic

    AppNoticeHost {
        id: host
        objectName: "galleryHost"
        anchors.fill: parent
        global: false

        Row {
            x: 16; y: 150
            spacing: 16
            Column {
                width: 470
                spacing: 12
                VoDialog {
                    width: parent.width
                    title: Tr.t("logoutConfirm.title")
                    message: Tr.t("settings.logoutBody")
                    icon: "logout"
                    primaryLabel: Tr.t("logoutConfirm.yes")
                    secondaryLabel: Tr.t("logoutConfirm.no")
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    AppButton { label: root.ar ? "ادفع" : "Pay"; variant: "filled"; size: "sm" }
                    AppButton { label: root.ar ? "إلغاء" : "Cancel"; variant: "outline"; size: "sm" }
                    AppButton { label: root.ar ? "حذف" : "Delete"; variant: "destructive"; size: "sm" }
                    AppButton { label: root.ar ? "معطل" : "Off"; hasAction: false; size: "sm" }
                    AppButton { label: "x"; loading: true; size: "sm" }
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    AppBadge { label: root.ar ? "جديد" : "New"; variant: "primary" }
                    AppBadge { label: root.ar ? "مدفوع" : "Paid"; variant: "success"; dot: true }
                    AppBadge { label: root.ar ? "معلق" : "Pending"; variant: "warning"; dot: true }
                    AppBadge { label: root.ar ? "ملغي" : "Void"; variant: "danger" }
                    KeyHintChip { label: "F8"; keyboard: KeyboardPresence }
                    VerifiedBadge { size: 18 }
                    OrderMetaChip { icon: "schedule"; label: "12:30" }
                    PosFilterChip { label: root.ar ? "الكل" : "All"; selected: true }
                    PosFilterChip { label: root.ar ? "نقدي" : "Cash" }
                    CustomButtonBorder { label: root.ar ? "مشروبات" : "Drinks"; selected: true }
                    CustomButtonBorder { label: root.ar ? "حلويات" : "Desserts" }
                }
                PosStatusBanner { width: parent.width; text: root.ar ? "الوردية مفتوحة" : "Shift open"; tone: "success"; icon: "circle"; detail: "08:00" }
                PosKeyValueRow { width: parent.width; label: root.ar ? "الإجمالي" : "Total"; value: "125.50"; emphasised: true }
                AppTextField { width: parent.width; label: root.ar ? "البريد" : "E-mail"; errorText: root.ar ? "البريد غلط" : "Wrong e-mail" }
                TrainingModeStrip { width: parent.width; on: true }
            }
            Column {
                width: 480
                spacing: 12
                PosAmountDisplay { width: parent.width; label: root.ar ? "المبلغ" : "Amount"; amount: "1250.75"; currencyLabel: "SAR" }
                PosInlineKeypad { width: 300; height: 240; text: "12" }
                Row {
                    spacing: 12
                    PosPrimaryButton { width: 180; label: root.ar ? "تأكيد" : "Confirm"; icon: "check" }
                    PosSecondaryButton { label: root.ar ? "رجوع" : "Back"; icon: "arrow_back" }
                }
                Row {
                    spacing: 12
                    AppSkeleton { width: 140; height: 40 }
                    AppCard { width: 180; height: 60; Text { text: root.ar ? "بطاقة" : "Card"; color: AppTokens.ink } }
                }
                BusyToggleChip { online: false; listed: false }
            }
        }
    }
    Component.onCompleted: Qt.callLater(showNotices)
    function showNotices() {
        AppNotices.show(host, root.ar ? "تم حفظ الطلب — هيتبعت لما النت يرجع" : "Order saved — it will sync later", {kind: "success"})
        AppNotices.show(host, root.ar ? "الطابعة مش متوصلة" : "Printer is not connected", {kind: "error", actionLabel: root.ar ? "جرّب" : "Retry", onAction: function() {}})
    }
}
