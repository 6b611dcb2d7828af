// Texts of the weight entry sheet.
#include "core/i18n/text_tables.h"

namespace {

// The first string of an entry is the key, the second the text shown. Here both are the same
// English sentence, so a new wording belongs in the second string alone; a changed key must change
// in all six tables and wherever it is looked up. The ellipsis in the first key is one character,
// not three dots.
constexpr vel::TextEntry kWeightEnglish[] = {
    {"Waiting for the scale to settle…", "Waiting for the scale to settle…"},
    {"Scale connected", "Scale connected"},
    {"By weight", "By weight"},
    {"By amount", "By amount"},
    {"Amount", "Amount"},
    {"{grams} g = {kg} kg", "{grams} g = {kg} kg"},
    {"Recent", "Recent"},
    {"Estimated price", "Estimated price"},
    {"Confirm", "Confirm"},
};

// {grams} and {kg} are the names gramsHint fills in, so they stay in Latin letters inside the
// Arabic text while the unit words around them are translated. A renamed placeholder would no
// longer match the values passed.
constexpr vel::TextEntry kWeightArabic[] = {
    {"Waiting for the scale to settle…", "مستنيين الميزان يثبت…"},
    {"Scale connected", "الميزان متوصل"},
    {"By weight", "بالوزن"},
    {"By amount", "بالمبلغ"},
    {"Amount", "المبلغ"},
    {"{grams} g = {kg} kg", "{grams} جم = {kg} كجم"},
    {"Recent", "الأخيرة"},
    {"Estimated price", "السعر التقريبي"},
    {"Confirm", "تأكيد"},
};

// Registration happens in the constructors during static initialisation; the code given here is
// the language the table serves.
const vel::TextTableRegistrar kWeightEnglishTexts("en", kWeightEnglish);
const vel::TextTableRegistrar kWeightArabicTexts("ar", kWeightArabic);

// This table and the three after it carry the same nine keys as the English one, so a text added
// there needs an entry in each.
constexpr vel::TextEntry kWeightSpanish[] = {
    {"Waiting for the scale to settle…", "Esperando a que la báscula se estabilice…"},
    {"Scale connected", "Báscula conectada"},
    {"By weight", "Por peso"},
    {"By amount", "Por importe"},
    {"Amount", "Importe"},
    {"{grams} g = {kg} kg", "{grams} g = {kg} kg"},
    {"Recent", "Recientes"},
    {"Estimated price", "Precio estimado"},
    {"Confirm", "Confirmar"},
};

constexpr vel::TextEntry kWeightFrench[] = {
    {"Waiting for the scale to settle…", "Attente de la stabilisation de la balance…"},
    {"Scale connected", "Balance connectée"},
    {"By weight", "Au poids"},
    {"By amount", "Au montant"},
    {"Amount", "Montant"},
    {"{grams} g = {kg} kg", "{grams} g = {kg} kg"},
    {"Recent", "Récents"},
    {"Estimated price", "Prix estimé"},
    {"Confirm", "Confirmer"},
};

constexpr vel::TextEntry kWeightChinese[] = {
    {"Waiting for the scale to settle…", "正在等待秤稳定…"},
    {"Scale connected", "秤已连接"},
    {"By weight", "按重量"},
    {"By amount", "按金额"},
    {"Amount", "金额"},
    {"{grams} g = {kg} kg", "{grams} g = {kg} kg"},
    {"Recent", "最近"},
    {"Estimated price", "预估价格"},
    {"Confirm", "确认"},
};

constexpr vel::TextEntry kWeightGerman[] = {
    {"Waiting for the scale to settle…", "Warten, bis die Waage ruhig ist…"},
    {"Scale connected", "Waage verbunden"},
    {"By weight", "Nach Gewicht"},
    {"By amount", "Nach Betrag"},
    {"Amount", "Betrag"},
    {"{grams} g = {kg} kg", "{grams} g = {kg} kg"},
    {"Recent", "Zuletzt"},
    {"Estimated price", "Geschätzter Preis"},
    {"Confirm", "Bestätigen"},
};

// Each code must go with its own table: a mismatch would still compile, as the tables share one
// type of entry.
const vel::TextTableRegistrar kWeightSpanishTexts("es", kWeightSpanish);
const vel::TextTableRegistrar kWeightFrenchTexts("fr", kWeightFrench);
const vel::TextTableRegistrar kWeightChineseTexts("zh", kWeightChinese);
const vel::TextTableRegistrar kWeightGermanTexts("de", kWeightGerman);

}  // namespace
