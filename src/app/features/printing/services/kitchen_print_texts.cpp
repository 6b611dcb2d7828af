// Texts of kitchen tickets and the cash drawer: the table line of a ticket,
// the warning when the kitchen ticket did not print, and the drawer's.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kKitchenPrintEnglish[] = {
    {"kitchenCopy.table", "Table"},
    {"kitchenPrint.failed", "Couldn't print for the kitchen — check the printer"},
    {"hwHub.test.drawerCashFail", "The drawer did not open — open it with the key"},
};
const vel::TextTableRegistrar kKitchenPrintEnglishTable("en", kKitchenPrintEnglish);

constexpr vel::TextEntry kKitchenPrintArabic[] = {
    {"kitchenCopy.table", "ترابيزة"},
    {"kitchenPrint.failed", "مقدرناش نطبع للمطبخ — اتأكد من الطابعة"},
    {"hwHub.test.drawerCashFail", "الدرج ما اتفتحش — افتحه بالمفتاح"},
};
const vel::TextTableRegistrar kKitchenPrintArabicTable("ar", kKitchenPrintArabic);

}  // namespace
