// Texts of the main screen and its navigation.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kMainScreenEnglish[] = {
    {"nav.openMenu", "Menu"},
    {"nav.collapse", "Collapse"},
    {"nav.groupSell", "SELL"},
    {"nav.groupStore", "STORE"},
    {"nav.bellNew", "new"},
    {"nav.devicesOk", "All devices working"},
    {"nav.devicesWarn", "A device needs fixing"},
    {"kitchenPrint.onlineChip", "Kitchen screen online"},
    {"kitchenPrint.offlineChip", "Kitchen screen offline"},
    {"session.pageLocked", "This page is no longer open to your account"},
    {"main.leaveTitle", "Leave the till?"},
    {"main.leaveConfirm", "Leave"},
    {"main.leaveCancel", "Keep selling"},
    {"main.leaveCartKept", "The cart stays saved and comes back when you reopen."},
    {"main.branchChosen", "Branch selected — tap confirm to place the order again"},
};

constexpr vel::TextEntry kMainScreenArabic[] = {
    {"nav.openMenu", "القائمة"},
    {"nav.collapse", "تصغير"},
    {"nav.groupSell", "البيع"},
    {"nav.groupStore", "المحل"},
    {"nav.bellNew", "فيه جديد"},
    {"nav.devicesOk", "كل الأجهزة شغالة"},
    {"nav.devicesWarn", "فيه جهاز محتاج تصليح"},
    {"kitchenPrint.onlineChip", "شاشة المطبخ شغالة"},
    {"kitchenPrint.offlineChip", "شاشة المطبخ مش متصلة"},
    {"session.pageLocked", "الصفحة دي مبقتش مفتوحة لحسابك"},
    {"main.leaveTitle", "تخرج من البيع؟"},
    {"main.leaveConfirm", "خروج"},
    {"main.leaveCancel", "كمّل البيع"},
    {"main.leaveCartKept", "السلة هتفضل محفوظة وترجع لما تفتح تاني."},
    {"main.branchChosen", "اخترنا الفرع — دوس تأكيد عشان تبعت الطلب تاني"},
};

const vel::TextTableRegistrar kMainScreenEnglishTable("en", kMainScreenEnglish);
const vel::TextTableRegistrar kMainScreenArabicTable("ar", kMainScreenArabic);

}  // namespace
