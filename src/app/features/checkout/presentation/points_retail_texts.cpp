// Texts of the points page, the retail quick-sale screen, the customer QR
// scanner and the add-customer dialog.
#include "core/i18n/text_tables.h"

namespace {

// The first column is the key, the second the text shown. Most keys are the English sentence
// itself, so both columns read alike; short dotted keys stand for texts that differ from them, as
// "retail.charge" gives "Charge". Rewording a sentence in the second column is harmless to
// lookups, but changing the first makes a different key, down to the dash or the final full stop.
// The {} marks where the number of points goes.
constexpr vel::TextEntry kPointsRetailEn[] = {
    {"points.pay", "Pay"},
    {"Search by customer name", "Search by customer name"},
    {"Please Select User", "Please Select User"},
    {"Points Balance", "Points Balance"},
    {"Customer attached", "Customer attached"},
    {"Redeem points", "Redeem points"},
    {"Select a customer to redeem points or pay later.", "Select a customer to redeem points or pay later."},
    {"retail.charge", "Charge"},
    {"retail.total", "Total"},
    {"retail.remaining", "Remaining"},
    {"retail.print", "Print"},
    {"retail.skip", "Skip"},
    {"Sale completed", "Sale completed"},
    {"Print receipt or skip?", "Print receipt or skip?"},
    {"Remember this choice on this device", "Remember this choice on this device"},
    {"Scan customer's QR", "Scan customer's QR"},
    {"Point the camera at the customer's points/wallet QR.", "Point the camera at the customer's points/wallet QR."},
    {"customerQr.noCamera", "This till has no camera. Scan the code with the hand-held scanner or type it, then press Enter."},
    {"customerQr.typeCode", "Customer code"},
    {"Customer attached from QR — {} points", "Customer attached from QR — {} points"},
    {"Customer attached from QR.", "Customer attached from QR."},
    {"That QR is a table/payment/product code, not a customer code.",
     "That QR is a table/payment/product code, not a customer code."},
    {"This customer isn't on this store's list yet — search by phone instead.",
     "This customer isn't on this store's list yet — search by phone instead."},
    {"Couldn't read that QR — search by phone instead.", "Couldn't read that QR — search by phone instead."},
};
// The table is constexpr and so filled at compile time; the registrar, built during static
// initialisation, finds it complete whatever the order between source files.
const vel::TextTableRegistrar kPointsRetailEnRegistrar("en", kPointsRetailEn);

// Has the same 24 keys as the English table, in the same order, with only the second column
// translated. A key added, renamed or removed there needs the same change here. The {} has to stay
// in the translated text too, though its place may follow Arabic word order: here it comes before
// the word for points, at the end of the sentence.
constexpr vel::TextEntry kPointsRetailAr[] = {
    {"points.pay", "ادفع"},
    {"Search by customer name", "ابحث باسم العميل"},
    {"Please Select User", "من فضلك اختر عميلًا"},
    {"Points Balance", "رصيد النقاط"},
    {"Customer attached", "تم ربط العميل"},
    {"Redeem points", "استبدال النقاط"},
    {"Select a customer to redeem points or pay later.", "اختر عميلًا لاستبدال النقاط أو الدفع لاحقًا."},
    {"retail.charge", "تحصيل"},
    {"retail.total", "الإجمالي"},
    {"retail.remaining", "المتبقي"},
    {"retail.print", "طباعة"},
    {"retail.skip", "تخطي"},
    {"Sale completed", "تمت عملية البيع"},
    {"Print receipt or skip?", "طباعة الإيصال أم التخطي؟"},
    {"Remember this choice on this device", "تذكّر هذا الاختيار على هذا الجهاز"},
    {"Scan customer's QR", "امسح رمز QR الخاص بالعميل"},
    {"Point the camera at the customer's points/wallet QR.", "وجّه الكاميرا إلى رمز نقاط أو محفظة العميل."},
    {"customerQr.noCamera", "لا توجد كاميرا على هذا الجهاز. امسح الرمز بالماسح اليدوي أو اكتبه ثم اضغط Enter."},
    {"customerQr.typeCode", "رمز العميل"},
    {"Customer attached from QR — {} points", "تم ربط العميل من رمز QR — {} نقطة"},
    {"Customer attached from QR.", "تم ربط العميل من رمز QR."},
    {"That QR is a table/payment/product code, not a customer code.",
     "هذا الرمز لطاولة أو دفع أو منتج، وليس رمز عميل."},
    {"This customer isn't on this store's list yet — search by phone instead.",
     "هذا العميل غير مسجّل في قائمة المتجر بعد — ابحث برقم الجوال بدلًا من ذلك."},
    {"Couldn't read that QR — search by phone instead.", "تعذّرت قراءة الرمز — ابحث برقم الجوال بدلًا من ذلك."},
};
// Nothing refers to this object by name; constructing it is its whole use, so it must not be
// removed as an unused variable.
const vel::TextTableRegistrar kPointsRetailArRegistrar("ar", kPointsRetailAr);

}  // namespace
