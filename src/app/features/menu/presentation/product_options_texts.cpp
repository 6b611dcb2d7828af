// Texts of the product options sheet: its sections, the group rules, the
// total, the confirm button and the reasons that block it.
#include "core/i18n/text_tables.h"

namespace {

// Two kinds of key stand side by side. Plain English strings such as "Add to cart" are both key
// and text; dotted ids such as "posOrders.saveEdit" have a text of their own. A key has to match
// to the character: the "…" in the scale text is one character, not three dots. Changing the
// wording of a plain key changes the key itself, so both tables and the place that asks for it
// must follow.
constexpr vel::TextEntry kProductOptionsEnglish[] = {
    {"approx.", "approx."},
    {"Enter weight", "Enter weight"},
    {"Waiting for the scale to settle…", "Waiting for the scale to settle…"},
    {"Scale connected", "Scale connected"},
    {"By weight", "By weight"},
    {"By amount", "By amount"},
    {"Amount", "Amount"},
    {"{grams} g = {kg} kg", "{grams} g = {kg} kg"},
    {"Recent", "Recent"},
    {"Select unit", "Select unit"},
    {"Base unit", "Base unit"},
    {"posOrders.ruleUpTo", "Up to {max}"},
    {"posOrders.ruleExact", "Choose {n}"},
    {"posOrders.ruleRange", "Choose {min}–{max}"},
    {"posOrders.remaining", "{n} more to choose"},
    {"posOrders.maxReached", "You can choose up to {max}"},
    {"Quantity", "Quantity"},
    {"Note", "Note"},
    {"posOrders.totalBreakdown", "{base} + {extras} extras"},
    {"Add to cart", "Add to cart"},
    {"posOrders.saveEdit", "Save changes"},
    {"posOrders.needSize", "Choose a size"},
    {"posOrders.needColor", "Choose a color"},
    {"posOrders.variantSoldOut", "This choice is sold out"},
    {"posOrders.scaleSettling", "Waiting for the scale…"},
    {"posOrders.needWeight", "Enter the weight"},
    {"posOrders.missing", "Choose {name}"},
    {"(required)", "(required)"},
};

// Holds the same keys as the English table; only the second string is translated, even where the
// key reads as a sentence. The names in braces stay in Latin letters and match the English ones:
// posOrders.ruleRange needs {min} and {max} here too, and with 1 and 3 the English form reads
// "Choose 1–3".
constexpr vel::TextEntry kProductOptionsArabic[] = {
    {"approx.", "تقريبًا"},
    {"Enter weight", "ادخل الوزن"},
    {"Waiting for the scale to settle…", "مستنيين الميزان يثبت…"},
    {"Scale connected", "الميزان متوصل"},
    {"By weight", "بالوزن"},
    {"By amount", "بالمبلغ"},
    {"Amount", "المبلغ"},
    {"{grams} g = {kg} kg", "{grams} جم = {kg} كجم"},
    {"Recent", "الأخيرة"},
    {"Select unit", "اختار الوحدة"},
    {"Base unit", "الوحدة الأساسية"},
    {"posOrders.ruleUpTo", "لحد {max}"},
    {"posOrders.ruleExact", "اختار {n}"},
    {"posOrders.ruleRange", "اختار من {min} لـ {max}"},
    {"posOrders.remaining", "فاضل {n}"},
    {"posOrders.maxReached", "أقصى اختيار {max}"},
    {"Quantity", "الكمية"},
    {"Note", "ملاحظة"},
    {"posOrders.totalBreakdown", "{base} + {extras} إضافات"},
    {"Add to cart", "أضف للسلة"},
    {"posOrders.saveEdit", "حفظ التعديل"},
    {"posOrders.needSize", "اختار المقاس"},
    {"posOrders.needColor", "اختار اللون"},
    {"posOrders.variantSoldOut", "الاختيار ده خلصان"},
    {"posOrders.scaleSettling", "مستنيين الميزان…"},
    {"posOrders.needWeight", "ادخل الوزن"},
    {"posOrders.missing", "اختار {name}"},
    {"(required)", "(إجباري)"},
};

// Nothing refers to this object by name; constructing it is what hands over the table. The table
// is constexpr, so it is ready before any constructor at namespace scope runs.
const vel::TextTableRegistrar kProductOptionsEnglishTable("en", kProductOptionsEnglish);
// The language tag and the array are paired by hand, so each tag must stand beside its own table.
const vel::TextTableRegistrar kProductOptionsArabicTable("ar", kProductOptionsArabic);

}  // namespace
