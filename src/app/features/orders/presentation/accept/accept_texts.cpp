// Texts of the accept order sheet, its order summary and the new-order
// banner.
#include "core/i18n/text_tables.h"

namespace {

// Each entry pairs a lookup key with the text to show. Keys come in two styles: plain English
// words, where key and text are equal in this table, and dotted keys such as newOrderAlert.title,
// whose text can be reworded while the key stays. {} marks the place of a value, so with 12 the
// title reads New order #12. The prep time message carries its limits, 1 and 480, inside the key
// itself, so new limits mean a new key in both tables and wherever it is looked up.
constexpr vel::TextEntry kAcceptEnglish[] = {
    {"New order", "New order"},
    {"Preparation time", "Preparation time"},
    {"min", "min"},
    {"Custom", "Custom"},
    {"Accept order", "Accept order"},
    {"Reject order", "Reject order"},
    {"Why reject this order?", "Why reject this order?"},
    {"We are too busy right now", "We are too busy right now"},
    {"An item is unavailable", "An item is unavailable"},
    {"Address out of delivery range", "Address out of delivery range"},
    {"Pricing issue", "Pricing issue"},
    {"Other reason", "Other reason"},
    {"Extra note (optional)", "Extra note (optional)"},
    {"Back to accept", "Back to accept"},
    {"Enter a prep time between 1 and 480 minutes", "Enter a prep time between 1 and 480 minutes"},
    {"Pick a rejection reason first", "Pick a rejection reason first"},
    {"Cancel Order", "Cancel Order"},
    {"approval.cancelMessage",
     "Cancelling this order needs a manager's approval. Pick the manager and enter their PIN."},
    {"accept.unpaidNotice",
     "This order is not paid yet — it cannot be accepted or sent with a driver until the payment is confirmed. A "
     "failed online payment cancels it on its own."},
    {"Customer arrived", "Customer arrived"},
    {"Delivery instructions", "Delivery instructions"},
    {"Item note", "Item note"},
    {"Order note", "Order note"},
    {"newOrderAlert.title", "New order #{}"},
    {"newOrderAlert.accept", "Accept"},
    {"newOrderAlert.details", "Details"},
    {"newOrderAlert.snooze", "Later"},
    {"newOrderAlert.others", "+{} more waiting"},
    {"newOrderAlert.moreItems", "+{} more items"},
    {"newOrderAlert.unlockFirst", "Unlock the till to accept"},
    {"newOrderAlert.close", "Close"},
};

// Holds the same keys as kAcceptEnglish in the same order, which makes a missing one easy to spot.
// An entry added to one table needs its partner in the other. Keep the keys letter for letter,
// English wording included; only the second string is translated. Keep each {} when rewording,
// since the number goes there.
constexpr vel::TextEntry kAcceptArabic[] = {
    {"New order", "طلب جديد"},
    {"Preparation time", "وقت التحضير"},
    {"min", "دقيقة"},
    {"Custom", "مخصص"},
    {"Accept order", "قبول الطلب"},
    {"Reject order", "رفض الطلب"},
    {"Why reject this order?", "ليه هترفض الطلب؟"},
    {"We are too busy right now", "المحل مشغول جدًا دلوقتي"},
    {"An item is unavailable", "صنف غير متوفر"},
    {"Address out of delivery range", "العنوان خارج نطاق التوصيل"},
    {"Pricing issue", "مشكلة في السعر"},
    {"Other reason", "سبب آخر"},
    {"Extra note (optional)", "ملاحظة إضافية (اختياري)"},
    {"Back to accept", "الرجوع للقبول"},
    {"Enter a prep time between 1 and 480 minutes", "أدخل وقت تحضير بين 1 و480 دقيقة"},
    {"Pick a rejection reason first", "اختار سبب الرفض الأول"},
    {"Cancel Order", "الغاء الطلب"},
    {"approval.cancelMessage", "إلغاء هذا الطلب يحتاج موافقة مدير. اختر المدير واكتب رمزه."},
    {"accept.unpaidNotice",
     "الطلب لسه ما اتدفعش — مش هينفع يتقبل أو يطلع مع سواق قبل ما الدفع يتأكد. لو الدفع الأونلاين فشل، الطلب هيتلغى "
     "لوحده."},
    {"Customer arrived", "العميل وصل"},
    {"Delivery instructions", "تعليمات التوصيل"},
    {"Item note", "ملاحظة الصنف"},
    {"Order note", "ملاحظة الطلب"},
    {"newOrderAlert.title", "طلب جديد #{}"},
    {"newOrderAlert.accept", "قبول"},
    {"newOrderAlert.details", "التفاصيل"},
    {"newOrderAlert.snooze", "بعدين"},
    {"newOrderAlert.others", "+{} طلبات تانية مستنية"},
    {"newOrderAlert.moreItems", "و{} أصناف كمان"},
    {"newOrderAlert.unlockFirst", "افتح الجهاز عشان تقبل الطلب"},
    {"newOrderAlert.close", "إغلاق"},
};

// Nothing refers to these two constants by name; they are here for what their constructors do
// during static initialisation. Removing one as unused would leave its table unregistered.
const vel::TextTableRegistrar kAcceptEnglishTable("en", kAcceptEnglish);
const vel::TextTableRegistrar kAcceptArabicTable("ar", kAcceptArabic);

}  // namespace
