// The live cart's own texts.
#include "core/i18n/text_tables.h"

namespace {
constexpr vel::TextEntry kOrderDetailsEnglish[] = {
    {"cart.unreadablePrice", "The price of {} could not be read, so it was not added."},
};
constexpr vel::TextEntry kOrderDetailsArabic[] = {
    {"cart.unreadablePrice", "مقدرناش نقرا سعر {}، فماتضافش للسلة."},
};
const vel::TextTableRegistrar kOrderDetailsEnglishTable("en", kOrderDetailsEnglish);
const vel::TextTableRegistrar kOrderDetailsArabicTable("ar", kOrderDetailsArabic);
}  // namespace
