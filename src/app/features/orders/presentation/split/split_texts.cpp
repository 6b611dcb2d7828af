// Texts of the split by items sheet.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kSplitEnglish[] = {
    {"split.title", "Split by items"}, {"split.guests", "Guests"},  {"split.fewer", "Fewer guests"},
    {"split.more", "More guests"},     {"split.guest", "Guest"},    {"split.paid", "Paid"},
    {"split.cash", "Cash"},            {"split.card", "Card"},      {"split.close", "Close the order"},
    {"split.back", "Back"},
};

constexpr vel::TextEntry kSplitArabic[] = {
    {"split.title", "تقسيم بالأصناف"}, {"split.guests", "عدد الضيوف"}, {"split.fewer", "ضيف أقل"},
    {"split.more", "ضيف زيادة"},      {"split.guest", "ضيف"},         {"split.paid", "دفع"},
    {"split.cash", "كاش"},            {"split.card", "فيزا"},          {"split.close", "اقفل الطلب"},
    {"split.back", "رجوع"},
};

const vel::TextTableRegistrar kSplitEnglishTable("en", kSplitEnglish);
const vel::TextTableRegistrar kSplitArabicTable("ar", kSplitArabic);

}  // namespace
