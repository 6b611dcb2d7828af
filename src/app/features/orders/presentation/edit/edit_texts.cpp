// Texts of the edit items sheet.
#include "core/i18n/text_tables.h"

namespace {

// Each entry pairs a lookup key with its text. Some keys are the English words themselves, others
// are names such as "edit.undo", which gives "Undo". A key must match the string passed to
// translate() exactly, dash included.
constexpr vel::TextEntry kEditEnglish[] = {
    {"Edit items", "Edit items"},
    {"In kitchen — locked", "In kitchen — locked"},
    {"Line removed", "Line removed"},
    {"edit.save", "Save"},
    {"edit.kitchenNote", "Kitchen note"},
    {"edit.noteHint", "e.g. no onions"},
    {"edit.undo", "Undo"},
    {"edit.delete", "Delete"},
    {"Decrease", "Decrease"},
    {"Increase", "Increase"},
    {"Add product", "Add product"},
    {"New line", "New line"},
    {"voDialog.addItem", "Add an item"},
    {"edit.search", "Search"},
};

// Holds the same keys as the English table; a key added to one needs its entry in the other.
constexpr vel::TextEntry kEditArabic[] = {
    {"Edit items", "تعديل الأصناف"},
    {"In kitchen — locked", "في المطبخ — مقفول"},
    {"Line removed", "الصنف اتشال"},
    {"edit.save", "حفظ"},
    {"edit.kitchenNote", "ملاحظة للمطبخ"},
    {"edit.noteHint", "مثلاً: من غير بصل"},
    {"edit.undo", "تراجع"},
    {"edit.delete", "حذف"},
    {"Decrease", "قلّل"},
    {"Increase", "زوّد"},
    {"Add product", "إضافة صنف"},
    {"New line", "صنف جديد"},
    {"voDialog.addItem", "إضافة صنف"},
    {"edit.search", "بحث"},
};

// Constructed during static initialization, each handing over its table under a language code.
const vel::TextTableRegistrar kEditEnglishTable("en", kEditEnglish);
const vel::TextTableRegistrar kEditArabicTable("ar", kEditArabic);

}  // namespace
