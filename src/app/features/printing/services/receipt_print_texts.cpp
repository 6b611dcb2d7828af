// Texts of receipt printing: the print notices, the queued-receipt notice,
// the payment states a receipt prints, and the refund slip.
#include "core/i18n/text_tables.h"

namespace {

// Holds the English and Arabic wording for receipt printing as constant key-to-text tables and
// hands each one to a registrar object under its language code. Both tables carry the same keys in
// the same order, so a key added to one needs its partner in the other. Some keys are dotted
// names, some are bare state codes such as partially_paid, and some are the English sentence
// itself. For the last kind the key includes the ellipsis or dash, so rewording an English text
// must leave its key alone.
constexpr vel::TextEntry kReceiptPrintEnglish[] = {
    {"Printing receipt…", "Printing receipt…"},
    {"Print sent successfully", "Print sent successfully"},
    {"Print failed", "Print failed"},
    {"hwHub.queue.reprint", "Print again"},
    {"No printer connected — set it up from Settings", "No printer connected — set it up from Settings"},
    {"receipt.print.queued", "The receipt will print as soon as the printer is back"},
    {"receipt.print.stoppedMidway", "The printer stopped mid-receipt — reprint it from Orders if it did not finish"},
    {"receipt.print.noAnswer", "The printer did not answer — the order is saved; print it from Orders"},
    {"paid", "Paid"},
    {"pending", "Pending"},
    {"unpaid", "Unpaid"},
    {"refunded", "Refunded"},
    {"partially_refunded", "Partially refunded"},
    {"voided", "Voided"},
    {"partially_paid", "Partially paid"},
    {"zreport.method.cash", "Cash"},
    {"zreport.method.card", "Card"},
    {"zreport.method.wallet", "Wallet"},
    {"zreport.method.qr", "QR"},
    {"zreport.method.points", "Points"},
    {"zreport.method.online", "Online"},
    {"zreport.method.split", "Split"},
    {"refundSlip.title", "Refund Receipt"},
    {"refundSlip.orderNo", "Order No."},
    {"refundSlip.items", "Refunded Items"},
    {"refundSlip.amount", "Refunded Amount"},
    {"refundSlip.method", "Method"},
    {"refundSlip.time", "Time"},
    {"refundSlip.cashier", "Cashier"},
};
// Nothing here uses this object by name; constructing it at static initialisation is what passes
// the table on, so it must not be removed as unused.
const vel::TextTableRegistrar kReceiptPrintEnglishTable("en", kReceiptPrintEnglish);

// The left column stays in English even where it reads like a sentence, because it is the lookup
// key; only the right column is translated.
constexpr vel::TextEntry kReceiptPrintArabic[] = {
    {"Printing receipt…", "جار طباعة الفاتورة…"},
    {"Print sent successfully", "تم إرسال أمر الطباعة"},
    {"Print failed", "فشلت الطباعة"},
    {"hwHub.queue.reprint", "اطبع تاني"},
    {"No printer connected — set it up from Settings", "مفيش طابعة متوصلة، ظبطها من الإعدادات"},
    {"receipt.print.queued", "الإيصال هيتطبع أول ما الطابعة ترجع"},
    {"receipt.print.stoppedMidway", "الطابعة وقفت في نص الإيصال — لو ما كملش اطبعه من «الطلبات»"},
    {"receipt.print.noAnswer", "الطابعة ما ردّتش — الطلب محفوظ، واطبع الإيصال من «الطلبات»"},
    {"paid", "مدفوع"},
    {"pending", "قيد الانتظار"},
    {"unpaid", "غير مدفوع"},
    {"refunded", "مسترد"},
    {"partially_refunded", "مسترد جزئيا"},
    {"voided", "ملغى"},
    {"partially_paid", "مدفوع جزئيا"},
    {"zreport.method.cash", "نقدي"},
    {"zreport.method.card", "كارت"},
    {"zreport.method.wallet", "محفظة"},
    {"zreport.method.qr", "QR"},
    {"zreport.method.points", "نقاط"},
    {"zreport.method.online", "أونلاين"},
    {"zreport.method.split", "مقسّم"},
    {"refundSlip.title", "إيصال مرتجع"},
    {"refundSlip.orderNo", "رقم الطلب"},
    {"refundSlip.items", "الأصناف المسترجعة"},
    {"refundSlip.amount", "المبلغ المسترجع"},
    {"refundSlip.method", "طريقة الاسترجاع"},
    {"refundSlip.time", "الوقت"},
    {"refundSlip.cashier", "الكاشير"},
};
// The language code is what tells this table from the English one, since their keys are identical.
const vel::TextTableRegistrar kReceiptPrintArabicTable("ar", kReceiptPrintArabic);

}  // namespace
