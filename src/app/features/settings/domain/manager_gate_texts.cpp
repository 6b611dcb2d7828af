// Texts of the manager gate and its hint, read in Arabic on an Arabic screen
// and in English on every other.
#include "core/i18n/text_tables.h"

namespace {

// The gate asks for these texts by key, as plain literals that no compiler checks. Renaming a key
// means changing it in both tables and wherever it is asked for.
constexpr vel::TextEntry kManagerGateEnglish[] = {
    {"managerGate.title", "Manager approval"},
    {"managerGate.defaultDetail", "This setting can stop orders or open the drawer, so it needs a manager PIN."},
    {"managerGate.noConnection", "No connection. The manager PIN needs the internet to check."},
    {"managerGate.tryAgain", "Could not check the PIN, try again"},
    {"managerGate.missingPermission", "That PIN doesn't have this permission. Pick a manager who does."},
    {"managerGate.hint", "Manager approval"},
};

// Holds the same six keys as the English table, so a new text needs an entry in each.
constexpr vel::TextEntry kManagerGateArabic[] = {
    {"managerGate.title", "بإذن المدير"},
    {"managerGate.defaultDetail", "الإعداد ده ممكن يوقف طلبات أو يفتح الدرج، فمحتاج رمز المدير."},
    {"managerGate.noConnection", "مفيش اتصال. رمز المدير محتاج نت عشان يتأكد."},
    {"managerGate.tryAgain", "معرفناش نتأكد من الرمز، جرّب تاني"},
    {"managerGate.missingPermission", "الـ PIN ده مالوش الصلاحية دي. اختار مدير عنده الصلاحية."},
    {"managerGate.hint", "بإذن المدير"},
};

// Registration is done by constructing this object during static initialisation; no function here
// has to be called for it.
const vel::TextTableRegistrar kManagerGateEnglishTable("en", kManagerGateEnglish);
const vel::TextTableRegistrar kManagerGateArabicTable("ar", kManagerGateArabic);

}  // namespace
