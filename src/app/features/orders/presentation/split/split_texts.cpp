// Texts of the split by items sheet.
#include "core/i18n/text_tables.h"

namespace {

// Keys are the same ten in kSplitArabic, so a text added, renamed or dropped here needs the same
// change there.
constexpr vel::TextEntry kSplitEnglish[] = {
    {"splitItems.title", "Split by items"}, {"splitItems.guests", "Guests"},  {"splitItems.fewer", "Fewer guests"},
    {"splitItems.more", "More guests"},     {"splitItems.guest", "Guest"},    {"splitItems.paid", "Paid"},
    {"splitItems.cash", "Cash"},            {"splitItems.card", "Card"},      {"splitItems.close", "Close the order"},
    {"splitItems.back", "Back"},
};

constexpr vel::TextEntry kSplitArabic[] = {
    {"splitItems.title", "تقسيم بالأصناف"}, {"splitItems.guests", "عدد الضيوف"}, {"splitItems.fewer", "ضيف أقل"},
    {"splitItems.more", "ضيف زيادة"},      {"splitItems.guest", "ضيف"},         {"splitItems.paid", "دفع"},
    {"splitItems.cash", "كاش"},            {"splitItems.card", "فيزا"},          {"splitItems.close", "اقفل الطلب"},
    {"splitItems.back", "رجوع"},
};

// Defining these two objects is what hands the tables over, each under its language code. Nothing
// outside can name them, so this file's object must be linked in explicitly if it ever moves into
// a static library.
const vel::TextTableRegistrar kSplitEnglishTable("en", kSplitEnglish);
const vel::TextTableRegistrar kSplitArabicTable("ar", kSplitArabic);

}  // namespace
