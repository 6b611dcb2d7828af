// Texts of the table order views: the table statuses and the cart's table
// order banner.
#include "core/i18n/text_tables.h"

namespace {

// Some keys are dotted ids, others are the English wording itself. Rewording a value must
// therefore leave its key alone, and the Arabic table must keep the same twelve keys.
constexpr vel::TextEntry kTablesEnglish[] = {
    {"tables.needsNetwork", "Needs internet — this runs on the server."},
    {"tablesMap.free", "Free"},
    {"tablesMap.reserved", "Reserved"},
    {"tablesMap.busy", "Busy"},
    {"Number of People", "Number of People"},
    {"Zone", "Zone"},
    {"Updated", "Updated"},
    {"Last update", "Last update"},
    {"Just now", "Just now"},
    {"min ago", "min ago"},
    {"h", "h"},
    {"m", "m"},
};

constexpr vel::TextEntry kTablesArabic[] = {
    {"tables.needsNetwork", "محتاج نت — الخطوة دي بتتم على السيرفر."},
    {"tablesMap.free", "فاضية"},
    {"tablesMap.reserved", "محجوزة"},
    {"tablesMap.busy", "مشغولة"},
    {"Number of People", "عدد الأفراد"},
    {"Zone", "المنطقة"},
    {"Updated", "اتحدّث"},
    {"Last update", "آخر تحديث"},
    {"Just now", "دلوقتي"},
    {"min ago", "دقيقة فاتت"},
    {"h", "س"},
    {"m", "د"},
};

// The tables are handed over by constructing these two objects during static initialization. Both
// arrays have static storage, so they stay valid afterwards.
const vel::TextTableRegistrar kTablesEnglishTable("en", kTablesEnglish);
const vel::TextTableRegistrar kTablesArabicTable("ar", kTablesArabic);

}  // namespace
