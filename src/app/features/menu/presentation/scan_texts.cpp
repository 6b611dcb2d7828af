// Texts of the barcode lookup dialog and of a failed lookup.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kScanEnglish[] = {
    {"Lookup failed", "Lookup failed"},
    {"scan.lookupTitle", "Find by barcode"},
    {"scan.lookupHint", "Type or scan the code"},
    {"scan.lookupFind", "Find"},
};

constexpr vel::TextEntry kScanArabic[] = {
    {"Lookup failed", "البحث فشل"},
    {"scan.lookupTitle", "دوّر بالباركود"},
    {"scan.lookupHint", "اكتب الكود أو امسحه"},
    {"scan.lookupFind", "دوّر"},
};

const vel::TextTableRegistrar kScanEnglishTexts("en", kScanEnglish);
const vel::TextTableRegistrar kScanArabicTexts("ar", kScanArabic);

}  // namespace
