// Texts of letters mode: the letter cards, the switch between categories
// and letters, and the letter rail's accessible name.
#include "core/i18n/text_tables.h"

namespace {

// These five keys recur in all six tables of this file, so a key that is added or renamed here
// needs the same change in the other five.
constexpr vel::TextEntry kLetterEnglish[] = {
    {"letters.all", "All"},
    {"letters.empty", "No products yet"},
    {"letters.segment.categories", "Categories"},
    {"letters.segment.letters", "Letters"},
    {"letters.rail", "Alphabet index"},
};

// The key comes first in each entry here as well, even when an editor draws the Arabic half of the
// line from right to left.
constexpr vel::TextEntry kLetterArabic[] = {
    {"letters.all", "الكل"},
    {"letters.empty", "مفيش منتجات لسه"},
    {"letters.segment.categories", "تصنيفات"},
    {"letters.segment.letters", "حروف"},
    {"letters.rail", "فهرس الحروف"},
};

// Registration happens in the constructors of these namespace-scope objects, so no function has to
// be called for it. The arrays are constexpr and therefore already filled when the constructors
// run.
const vel::TextTableRegistrar kLetterEnglishTable("en", kLetterEnglish);
const vel::TextTableRegistrar kLetterArabicTable("ar", kLetterArabic);

constexpr vel::TextEntry kLetterSpanish[] = {
    {"letters.all", "Todo"},
    {"letters.empty", "Aún no hay productos"},
    {"letters.segment.categories", "Categorías"},
    {"letters.segment.letters", "Letras"},
    {"letters.rail", "Índice alfabético"},
};

constexpr vel::TextEntry kLetterFrench[] = {
    {"letters.all", "Tout"},
    {"letters.empty", "Pas encore de produits"},
    {"letters.segment.categories", "Catégories"},
    {"letters.segment.letters", "Lettres"},
    {"letters.rail", "Index alphabétique"},
};

constexpr vel::TextEntry kLetterChinese[] = {
    {"letters.all", "全部"},
    {"letters.empty", "还没有商品"},
    {"letters.segment.categories", "分类"},
    {"letters.segment.letters", "字母"},
    {"letters.rail", "字母索引"},
};

constexpr vel::TextEntry kLetterGerman[] = {
    {"letters.all", "Alle"},
    {"letters.empty", "Noch keine Artikel"},
    {"letters.segment.categories", "Kategorien"},
    {"letters.segment.letters", "Buchstaben"},
    {"letters.rail", "Alphabetischer Index"},
};

// The language code is the only link between a table and its language, so each code has to stay
// paired with its own array.
const vel::TextTableRegistrar kLetterSpanishTable("es", kLetterSpanish);
const vel::TextTableRegistrar kLetterFrenchTable("fr", kLetterFrench);
const vel::TextTableRegistrar kLetterChineseTable("zh", kLetterChinese);
const vel::TextTableRegistrar kLetterGermanTable("de", kLetterGerman);

}  // namespace
