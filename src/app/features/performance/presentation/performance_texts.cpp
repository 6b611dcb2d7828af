// The personal performance page's texts.
#include "core/i18n/text_tables.h"

namespace {

// Keys come in two kinds: dotted ones such as "performance.title", and plain English phrases such
// as "Avg Ticket" that double as their own English text.
constexpr vel::TextEntry kPerformanceTextsEn[] = {
    {"performance.title", "Performance"},
    {"performance.notAvailable", "Not available for your account"},
    {"performance.vsLastWeek", "vs last period"},
    {"performance.noSales", "No sales in this range"},
    {"My Performance", "My Performance"},
    {"Today Sales", "Today Sales"},
    {"Avg Ticket", "Avg Ticket"},
    {"Week Sales", "Week Sales"},
    {"Voids", "Voids"},
    {"Last 7 Days", "Last 7 Days"},
};
// The table above is constexpr, so its rows are ready when this object's constructor runs during
// static initialisation.
const vel::TextTableRegistrar kPerformanceTextsEnRegistrar("en", kPerformanceTextsEn);

// Holds the same ten keys as the English table; a key added to one needs its row in the other. The
// "Week Sales" text speaks of the period, not a week.
constexpr vel::TextEntry kPerformanceTextsAr[] = {
    {"performance.title", "الأداء"},
    {"performance.notAvailable", "مش متاح لحسابك"},
    {"performance.vsLastWeek", "مقارنة بالفترة اللي قبلها"},
    {"performance.noSales", "مفيش مبيعات في الفترة دي"},
    {"My Performance", "أدائي"},
    {"Today Sales", "مبيعات النهارده"},
    {"Avg Ticket", "متوسط الفاتورة"},
    {"Week Sales", "مبيعات الفترة"},
    {"Voids", "الملغي"},
    {"Last 7 Days", "آخر ٧ أيام"},
};
const vel::TextTableRegistrar kPerformanceTextsArRegistrar("ar", kPerformanceTextsAr);

}  // namespace
