// Texts of the weight entry sheet.
#include "core/i18n/text_tables.h"

namespace {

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

const vel::TextTableRegistrar kWeightEnglishTexts("en", kWeightEnglish);
const vel::TextTableRegistrar kWeightArabicTexts("ar", kWeightArabic);

}  // namespace
