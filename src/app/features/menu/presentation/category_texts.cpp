// Texts of the menu's category browsing: the rail's and the strip's "More"
// entries, the categories tab's header and empty notice, the scroll
// chevrons. "All" and "No internet connection" come from the shared tables
// in Arabic and English; the menu's "All" chip has its other four here.
#include "core/i18n/text_tables.h"

namespace {

// The eight keys here are the same ones the Arabic table carries, so an entry added, renamed or
// dropped has to change in each of the six tables of this file. Some keys are English phrases,
// such as "All Categories", and equal their text only in this table. Rewording the English means
// changing the second string and leaving the first, which the other languages are keyed by.
constexpr vel::TextEntry kCategoryNavEnglish[] = {
    {"menu.categories.more", "\u22ef More"},
    {"menu.categories.allLetters", "All letters"},
    {"All Categories", "All Categories"},
    {"Select Category", "Select Category"},
    {"menu.categories.back", "Back"},
    {"menu.categories.scrollBack", "Scroll back"},
    {"menu.categories.scrollForward", "Scroll forward"},
    {"menu.categories.lettersAtRail", "Pick a letter on the letter rail"},
};

// "Back" and "Scroll back" share one Arabic word but keep separate keys, so either can be reworded
// alone.
constexpr vel::TextEntry kCategoryNavArabic[] = {
    {"menu.categories.more", "\u22ef المزيد"},
    {"menu.categories.allLetters", "كل الحروف"},
    {"All Categories", "كل التصنيفات"},
    {"Select Category", "اختار تصنيف"},
    {"menu.categories.back", "رجوع"},
    {"menu.categories.scrollBack", "رجوع"},
    {"menu.categories.scrollForward", "لقدّام"},
    {"menu.categories.lettersAtRail", "اختار حرف من شريط الحروف"},
};

// Constructing these objects is what hands over each table with its language code, so no function
// here has to be called. The arrays are constexpr with static storage: they are filled before any
// registrar is constructed and stay valid for the whole run.
const vel::TextTableRegistrar kCategoryNavEnglishTable("en", kCategoryNavEnglish);
const vel::TextTableRegistrar kCategoryNavArabicTable("ar", kCategoryNavArabic);

constexpr vel::TextEntry kCategoryNavSpanish[] = {
    {"All", "Todo"},
    {"menu.categories.more", "\u22ef Más"},
    {"menu.categories.allLetters", "Todas las letras"},
    {"All Categories", "Todas las categorías"},
    {"Select Category", "Elige una categoría"},
    {"menu.categories.back", "Atrás"},
    {"menu.categories.scrollBack", "Desplazar atrás"},
    {"menu.categories.scrollForward", "Desplazar adelante"},
    {"menu.categories.lettersAtRail", "Elige una letra en la barra de letras"},
};

constexpr vel::TextEntry kCategoryNavFrench[] = {
    {"All", "Tout"},
    {"menu.categories.more", "\u22ef Plus"},
    {"menu.categories.allLetters", "Toutes les lettres"},
    {"All Categories", "Toutes les catégories"},
    {"Select Category", "Choisir une catégorie"},
    {"menu.categories.back", "Retour"},
    {"menu.categories.scrollBack", "Défiler en arrière"},
    {"menu.categories.scrollForward", "Défiler en avant"},
    {"menu.categories.lettersAtRail", "Choisissez une lettre dans la barre des lettres"},
};

// The characters are written directly in narrow literals, so the file has to keep its encoding
// when it is saved.
constexpr vel::TextEntry kCategoryNavChinese[] = {
    {"All", "全部"},
    {"menu.categories.more", "\u22ef 更多"},
    {"menu.categories.allLetters", "全部字母"},
    {"All Categories", "全部分类"},
    {"Select Category", "选择分类"},
    {"menu.categories.back", "返回"},
    {"menu.categories.scrollBack", "向后滚动"},
    {"menu.categories.scrollForward", "向前滚动"},
    {"menu.categories.lettersAtRail", "在字母栏中选择一个字母"},
};

constexpr vel::TextEntry kCategoryNavGerman[] = {
    {"All", "Alle"},
    {"menu.categories.more", "\u22ef Mehr"},
    {"menu.categories.allLetters", "Alle Buchstaben"},
    {"All Categories", "Alle Kategorien"},
    {"Select Category", "Kategorie wählen"},
    {"menu.categories.back", "Zurück"},
    {"menu.categories.scrollBack", "Zurückblättern"},
    {"menu.categories.scrollForward", "Vorblättern"},
    {"menu.categories.lettersAtRail", "Wählen Sie einen Buchstaben in der Buchstabenleiste"},
};

// The code must match the table beside it: both are plain arguments, and a swapped pair would
// still compile.
const vel::TextTableRegistrar kCategoryNavSpanishTable("es", kCategoryNavSpanish);
const vel::TextTableRegistrar kCategoryNavFrenchTable("fr", kCategoryNavFrench);
const vel::TextTableRegistrar kCategoryNavChineseTable("zh", kCategoryNavChinese);
const vel::TextTableRegistrar kCategoryNavGermanTable("de", kCategoryNavGerman);

}  // namespace
