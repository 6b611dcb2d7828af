// Titles of the side bar entries.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kSideBarEnglish[] = {
    {"nav.newSale", "New sale"},
    {"nav.orders", "Orders"},
    {"nav.tables", "Tables"},
    {"nav.bookings", "Bookings"},
    {"nav.products", "Products"},
    {"nav.shift", "Shift"},
    {"nav.performance", "Performance"},
    {"nav.devices", "Devices"},
    {"nav.settings", "Settings"},
    {"nav.notifications", "Notifications"},
};

constexpr vel::TextEntry kSideBarArabic[] = {
    {"nav.newSale", "بيع جديد"},
    {"nav.orders", "الطلبات"},
    {"nav.tables", "الطاولات"},
    {"nav.bookings", "الحجوزات"},
    {"nav.products", "المنتجات"},
    {"nav.shift", "الوردية"},
    {"nav.performance", "الأداء"},
    {"nav.devices", "الأجهزة"},
    {"nav.settings", "الإعدادات"},
    {"nav.notifications", "الإشعارات"},
};

const vel::TextTableRegistrar kSideBarEnglishTable("en", kSideBarEnglish);
const vel::TextTableRegistrar kSideBarArabicTable("ar", kSideBarArabic);

}  // namespace
