// Texts of the menu's category browsing: the rail's and the strip's "More"
// entries, the categories tab's header and empty notice, the scroll
// chevrons. "All" and "No internet connection" come from the shared tables.
#include "core/i18n/text_tables.h"

namespace {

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

const vel::TextTableRegistrar kCategoryNavEnglishTable("en", kCategoryNavEnglish);
const vel::TextTableRegistrar kCategoryNavArabicTable("ar", kCategoryNavArabic);

}  // namespace
