// Texts of the add-customer dialog of the customer lookup.
#include "core/i18n/text_tables.h"

namespace {

// The English phrase itself is the key here, so rewording the left side breaks the lookup for
// callers using the old phrase. To change what English users read, edit only the right side.
constexpr vel::TextEntry kPointsEnglish[] = {
    {"Customer Name", "Customer Name"},
    {"Customer name is required", "Customer name is required"},
    {"Phone", "Phone"},
    {"Phone number is required", "Phone number is required"},
    {"Email (optional)", "Email (optional)"},
    {"Enter a valid email", "Enter a valid email"},
    {"Customer added successfully", "Customer added successfully"},
};

// The left side must match the English table's keys letter for letter, including the brackets in
// "Email (optional)".
constexpr vel::TextEntry kPointsArabic[] = {
    {"Customer Name", "اسم العميل"},
    {"Customer name is required", "اسم العميل مطلوب"},
    {"Phone", "الجوال"},
    {"Phone number is required", "رقم الجوال مطلوب"},
    {"Email (optional)", "البريد الإلكتروني (اختياري)"},
    {"Enter a valid email", "أدخل بريدًا إلكترونيًا صحيحًا"},
    {"Customer added successfully", "تمت إضافة العميل بنجاح"},
};

const vel::TextTableRegistrar kPointsEnglishTable("en", kPointsEnglish);
const vel::TextTableRegistrar kPointsArabicTable("ar", kPointsArabic);

}  // namespace
