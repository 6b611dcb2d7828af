// The texts of the company tax invoice sheet.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kZatcaBuyerTextsEn[] = {
    {"zatcaBuyer.title", "Company tax invoice"},
    {"zatcaBuyer.subtitle", "Optional — when a business customer needs a tax invoice in its name. Otherwise the invoice is simplified."},
    {"zatcaBuyer.close", "Close"},
    {"zatcaBuyer.name", "Company name"},
    {"zatcaBuyer.vat", "VAT number"},
    {"zatcaBuyer.crn", "CR number (optional)"},
    {"zatcaBuyer.address", "National address"},
    {"zatcaBuyer.building", "Building no."},
    {"zatcaBuyer.street", "Street"},
    {"zatcaBuyer.district", "District"},
    {"zatcaBuyer.city", "City"},
    {"zatcaBuyer.postal", "Postal code"},
    {"zatcaBuyer.save", "Save company details"},
    {"zatcaBuyer.simplified", "Simplified invoice"},
    {"zatcaBuyer.cancel", "Cancel"},
};
const vel::TextTableRegistrar kZatcaBuyerTextsEnRegistrar("en", kZatcaBuyerTextsEn);

constexpr vel::TextEntry kZatcaBuyerTextsAr[] = {
    {"zatcaBuyer.title", "فاتورة ضريبية لشركة"},
    {"zatcaBuyer.subtitle", "اختياري — لو العميل شركة عايزة فاتورة ضريبية باسمها. من غيرها الفاتورة مبسطة."},
    {"zatcaBuyer.close", "إغلاق"},
    {"zatcaBuyer.name", "اسم الشركة"},
    {"zatcaBuyer.vat", "الرقم الضريبي"},
    {"zatcaBuyer.crn", "السجل التجاري (اختياري)"},
    {"zatcaBuyer.address", "العنوان الوطني"},
    {"zatcaBuyer.building", "رقم المبنى"},
    {"zatcaBuyer.street", "الشارع"},
    {"zatcaBuyer.district", "الحي"},
    {"zatcaBuyer.city", "المدينة"},
    {"zatcaBuyer.postal", "الرمز البريدي"},
    {"zatcaBuyer.save", "حفظ بيانات الشركة"},
    {"zatcaBuyer.simplified", "فاتورة مبسطة"},
    {"zatcaBuyer.cancel", "إلغاء"},
};
const vel::TextTableRegistrar kZatcaBuyerTextsArRegistrar("ar", kZatcaBuyerTextsAr);

}  // namespace
