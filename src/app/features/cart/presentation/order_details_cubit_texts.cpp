// The live cart's own texts.
#include "core/i18n/text_tables.h"

namespace {
constexpr vel::TextEntry kOrderDetailsEnglish[] = {
    {"cart.unreadablePrice", "The price of {} could not be read, so it was not added."},
    {"cart.placingOrder", "The order is being placed; the cart can change once it is done."},
};
constexpr vel::TextEntry kOrderDetailsArabic[] = {
    {"cart.unreadablePrice", "مقدرناش نقرا سعر {}، فماتضافش للسلة."},
    {"cart.placingOrder", "الطلب بيتبعت دلوقتي؛ السلة تتغير لما يخلص."},
};
const vel::TextTableRegistrar kOrderDetailsEnglishTable("en", kOrderDetailsEnglish);
const vel::TextTableRegistrar kOrderDetailsArabicTable("ar", kOrderDetailsArabic);
}  // namespace
