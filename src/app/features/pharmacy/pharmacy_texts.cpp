// Texts of the pharmacy checks at the till.
#include "core/i18n/text_tables.h"

namespace {

// Both tables carry the same key and the same {date} placeholder, so one caller can fill in the
// date for either language.
constexpr vel::TextEntry kPharmacyEnglish[] = {
    {"pharmacy.expired", "This box expired ({date}) — it cannot be sold"},
};

constexpr vel::TextEntry kPharmacyArabic[] = {
    {"pharmacy.expired", "العلبة دي منتهية الصلاحية ({date}) — ماينفعش تتباع"},
};

const vel::TextTableRegistrar kPharmacyEnglishTexts("en", kPharmacyEnglish);
const vel::TextTableRegistrar kPharmacyArabicTexts("ar", kPharmacyArabic);

}  // namespace
