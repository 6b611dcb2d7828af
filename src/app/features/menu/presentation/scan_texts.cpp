// Texts of the scan pipeline: the scanner's table, the scale labels' and
// the barcode lookup dialog's.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kScanEnglish[] = {
    {"scan.notProduct", "This code is not one of our products"},
    {"scan.offlineMiss", "No internet — this code is not on this device"},
    {"scan.tooLong", "Code too long to read — scan it again"},
    {"scan.symbologyOff", "This code type is turned off in scanner settings"},
    {"scan.qty", "Quantity"},
    {"scan.cancel", "Cancel"},
    {"scan.confirmAdd", "Add"},
    {"Invalid scale barcode", "Invalid scale barcode"},
    {"scan.scale_label_unpriced", "Scale item {} has no price — set it in the store dashboard"},
    {"scan.scale_label_zero", "The scale label of item {} shows zero"},
    {"scan.scale_label_unknown_item", "No product for scale item {}"},
    {"scan.labelPriceAdjusted", "Label price {} charged as {}"},
    {"Lookup failed", "Lookup failed"},
    {"scan.lookupTitle", "Find by barcode"},
    {"scan.lookupHint", "Type or scan the code"},
    {"scan.lookupFind", "Find"},
};

constexpr vel::TextEntry kScanArabic[] = {
    {"scan.notProduct", "الكود ده مش منتج عندنا"},
    {"scan.offlineMiss", "مفيش نت — مش لاقي الكود ده على الجهاز"},
    {"scan.tooLong", "الكود طويل ومش مفهوم — امسحه تاني"},
    {"scan.symbologyOff", "النوع ده من الكود مقفول من إعدادات السكانر"},
    {"scan.qty", "الكمية"},
    {"scan.cancel", "إلغاء"},
    {"scan.confirmAdd", "ضيف"},
    {"Invalid scale barcode", "باركود الميزان مش صحيح"},
    {"scan.scale_label_unpriced", "صنف الميزان {} من غير سعر — ظبط سعره من لوحة المتجر"},
    {"scan.scale_label_zero", "ملصق الميزان للصنف {} مكتوب عليه صفر"},
    {"scan.scale_label_unknown_item", "مفيش منتج لصنف الميزان {}"},
    {"scan.labelPriceAdjusted", "سعر الملصق {} اتحسب {}"},
    {"Lookup failed", "البحث فشل"},
    {"scan.lookupTitle", "دوّر بالباركود"},
    {"scan.lookupHint", "اكتب الكود أو امسحه"},
    {"scan.lookupFind", "دوّر"},
};

const vel::TextTableRegistrar kScanEnglishTexts("en", kScanEnglish);
const vel::TextTableRegistrar kScanArabicTexts("ar", kScanArabic);

}  // namespace
