// Texts of the navigation's account footer and sheet.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kAccountEnglish[] = {
    {"nav.noShift", "No open shift"},
    {"nav.shiftOpen", "Shift open"},
    {"nav.shiftSince", "Shift since {}"},
    {"account.lock", "Lock screen"},
    {"account.switch", "Switch employee"},
    {"account.switchHint", "Your cart is kept under your name"},
    {"account.signOut", "Sign out"},
};

constexpr vel::TextEntry kAccountArabic[] = {
    {"nav.noShift", "مفيش وردية مفتوحة"},
    {"nav.shiftOpen", "الوردية مفتوحة"},
    {"nav.shiftSince", "الوردية من {}"},
    {"account.lock", "قفل الشاشة"},
    {"account.switch", "تبديل الموظف"},
    {"account.switchHint", "السلة بتتحفظ باسمك وترجعلك لما تدخل تاني"},
    {"account.signOut", "تسجيل خروج"},
};

const vel::TextTableRegistrar kAccountEnglishTable("en", kAccountEnglish);
const vel::TextTableRegistrar kAccountArabicTable("ar", kAccountArabic);

}  // namespace
