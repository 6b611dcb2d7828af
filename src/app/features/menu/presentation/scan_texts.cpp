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

constexpr vel::TextEntry kScanSpanish[] = {
    {"Lookup failed", "La búsqueda falló"},
    {"scan.lookupTitle", "Buscar por código de barras"},
    {"scan.lookupHint", "Escribe o escanea el código"},
    {"scan.lookupFind", "Buscar"},
};

constexpr vel::TextEntry kScanFrench[] = {
    {"Lookup failed", "Échec de la recherche"},
    {"scan.lookupTitle", "Rechercher par code-barres"},
    {"scan.lookupHint", "Saisissez ou scannez le code"},
    {"scan.lookupFind", "Rechercher"},
};

constexpr vel::TextEntry kScanChinese[] = {
    {"Lookup failed", "查找失败"},
    {"scan.lookupTitle", "按条形码查找"},
    {"scan.lookupHint", "输入或扫描条码"},
    {"scan.lookupFind", "查找"},
};

constexpr vel::TextEntry kScanGerman[] = {
    {"Lookup failed", "Suche fehlgeschlagen"},
    {"scan.lookupTitle", "Per Barcode suchen"},
    {"scan.lookupHint", "Code eingeben oder scannen"},
    {"scan.lookupFind", "Suchen"},
};

const vel::TextTableRegistrar kScanSpanishTexts("es", kScanSpanish);
const vel::TextTableRegistrar kScanFrenchTexts("fr", kScanFrench);
const vel::TextTableRegistrar kScanChineseTexts("zh", kScanChinese);
const vel::TextTableRegistrar kScanGermanTexts("de", kScanGerman);

}  // namespace
