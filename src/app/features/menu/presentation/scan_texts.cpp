// The text of a failed lookup.
#include "core/i18n/text_tables.h"

namespace {

// The first string is the key that is looked up, the second the text shown. The key is the English
// sentence, so it must stay identical in all six tables.
constexpr vel::TextEntry kScanEnglish[] = {
    {"Lookup failed", "Lookup failed"},
};

constexpr vel::TextEntry kScanArabic[] = {
    {"Lookup failed", "البحث فشل"},
};

// Namespace-scope objects: their constructors run during static initialisation, so the tables
// register without a call from elsewhere.
const vel::TextTableRegistrar kScanEnglishTexts("en", kScanEnglish);
const vel::TextTableRegistrar kScanArabicTexts("ar", kScanArabic);

constexpr vel::TextEntry kScanSpanish[] = {
    {"Lookup failed", "La búsqueda falló"},
};

constexpr vel::TextEntry kScanFrench[] = {
    {"Lookup failed", "Échec de la recherche"},
};

constexpr vel::TextEntry kScanChinese[] = {
    {"Lookup failed", "查找失败"},
};

constexpr vel::TextEntry kScanGerman[] = {
    {"Lookup failed", "Suche fehlgeschlagen"},
};

const vel::TextTableRegistrar kScanSpanishTexts("es", kScanSpanish);
const vel::TextTableRegistrar kScanFrenchTexts("fr", kScanFrench);
const vel::TextTableRegistrar kScanChineseTexts("zh", kScanChinese);
const vel::TextTableRegistrar kScanGermanTexts("de", kScanGerman);

}  // namespace
