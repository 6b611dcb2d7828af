// Titles of the side bar entries.
#include "core/i18n/text_tables.h"

namespace {

// The six tables carry the same ten keys in the same order, so a key added, renamed or removed in
// one has to change in the other five. The footer's shift texts share the "nav." prefix but sit in
// the account tables; no key is in both places.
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

// Each pair is stored in reading order: an editor that lays Arabic out right to left may show it
// oddly, yet the key stays the first member.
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

constexpr vel::TextEntry kSideBarSpanish[] = {
    {"nav.newSale", "Nueva venta"},
    {"nav.orders", "Pedidos"},
    {"nav.tables", "Mesas"},
    {"nav.bookings", "Reservas"},
    {"nav.products", "Productos"},
    {"nav.shift", "Turno"},
    {"nav.performance", "Rendimiento"},
    {"nav.devices", "Dispositivos"},
    {"nav.settings", "Ajustes"},
    {"nav.notifications", "Notificaciones"},
};

// "Tables" and "Notifications" match the English because the words are the same in French.
// "Session" is also the word the French footer texts use for a shift, so the two change together.
constexpr vel::TextEntry kSideBarFrench[] = {
    {"nav.newSale", "Nouvelle vente"},
    {"nav.orders", "Commandes"},
    {"nav.tables", "Tables"},
    {"nav.bookings", "Réservations"},
    {"nav.products", "Produits"},
    {"nav.shift", "Session"},
    {"nav.performance", "Performances"},
    {"nav.devices", "Appareils"},
    {"nav.settings", "Réglages"},
    {"nav.notifications", "Notifications"},
};

constexpr vel::TextEntry kSideBarChinese[] = {
    {"nav.newSale", "新销售"},
    {"nav.orders", "订单"},
    {"nav.tables", "桌台"},
    {"nav.bookings", "预订"},
    {"nav.products", "商品"},
    {"nav.shift", "班次"},
    {"nav.performance", "业绩"},
    {"nav.devices", "设备"},
    {"nav.settings", "设置"},
    {"nav.notifications", "通知"},
};

constexpr vel::TextEntry kSideBarGerman[] = {
    {"nav.newSale", "Neuer Verkauf"},
    {"nav.orders", "Bestellungen"},
    {"nav.tables", "Tische"},
    {"nav.bookings", "Reservierungen"},
    {"nav.products", "Artikel"},
    {"nav.shift", "Schicht"},
    {"nav.performance", "Leistung"},
    {"nav.devices", "Geräte"},
    {"nav.settings", "Einstellungen"},
    {"nav.notifications", "Benachrichtigungen"},
};

// Nothing here uses these objects by name; their constructors do the work during static
// initialisation. The arrays are constexpr, so they are ready before any constructor runs. Code
// and array are paired by hand: a wrong pair still compiles.
const vel::TextTableRegistrar kSideBarEnglishTable("en", kSideBarEnglish);
const vel::TextTableRegistrar kSideBarArabicTable("ar", kSideBarArabic);
const vel::TextTableRegistrar kSideBarSpanishTable("es", kSideBarSpanish);
const vel::TextTableRegistrar kSideBarFrenchTable("fr", kSideBarFrench);
const vel::TextTableRegistrar kSideBarChineseTable("zh", kSideBarChinese);
const vel::TextTableRegistrar kSideBarGermanTable("de", kSideBarGerman);

}  // namespace
