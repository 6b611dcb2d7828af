// Texts of letters mode: the letter cards, the switch between categories
// and letters, and the letter rail's accessible name.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kLetterEnglish[] = {
    {"letters.all", "All"},
    {"letters.empty", "No products yet"},
    {"letters.segment.categories", "Categories"},
    {"letters.segment.letters", "Letters"},
    {"letters.rail", "Alphabet index"},
};

constexpr vel::TextEntry kLetterArabic[] = {
    {"letters.all", "الكل"},
    {"letters.empty", "مفيش منتجات لسه"},
    {"letters.segment.categories", "تصنيفات"},
    {"letters.segment.letters", "حروف"},
    {"letters.rail", "فهرس الحروف"},
};

const vel::TextTableRegistrar kLetterEnglishTable("en", kLetterEnglish);
const vel::TextTableRegistrar kLetterArabicTable("ar", kLetterArabic);

}  // namespace
