// Texts of the order vocabulary: statuses, payment states, order types,
// tender methods and the failures of the order calls.
#include "core/i18n/text_tables.h"

namespace {

// Pairs of lookup key and English text. Some keys are short codes ("pos_review"), others are whole
// English sentences that serve as their own key. The wording on the right can change freely; a key
// on the left has to change together with the Arabic table and the code that looks it up. Key and
// text may differ in case alone, as in "In progress" and "In Progress", so one can't stand in for
// the other.
constexpr vel::TextEntry kEnglish[] = {
    {"cart", "Cart"},
    {"pos_review", "Under POS review"},
    {"placed", "Placed"},
    {"preparing", "Preparing"},
    {"ready", "Ready"},
    {"served", "Served"},
    {"out_for_delivery", "Out for delivery"},
    {"delivered", "Delivered"},
    {"delivery_failed", "Delivery failed"},
    {"Completed", "Completed"},
    {"Cancelled", "Cancelled"},
    {"In progress", "In Progress"},
    {"orders.accepted", "Accepted"},
    {"payment_pending", "Pending"},
    {"partially_paid", "Partially paid"},
    {"payment_paid", "Paid"},
    {"refunded", "Refunded"},
    {"partially_refunded", "Partially refunded"},
    {"voided", "Voided"},
    {"payment_failed", "Payment failed"},
    {"unpaid", "Unpaid"},
    {"refund_due", "Money owed to the customer"},
    {"Scheduled", "Scheduled"},
    {"zreport.method.card", "Card"},
    {"zreport.method.wallet", "Wallet"},
    {"No internet connection. Check your network and try again.",
     "No internet connection. Check your network and try again."},
    {"Request timed out. Please try again.", "Request timed out. Please try again."},
    {"Session expired. Please sign in again.", "Session expired. Please sign in again."},
    {"Orders could not be found.", "Orders could not be found."},
    {"Something went wrong. Please try again.", "Something went wrong. Please try again."},
    {"A conflict occurred, please try again", "A conflict occurred, please try again"},
    {"orders_access_denied",
     "This account or store cannot view orders right now (the store may be inactive or locked, or the permission "
     "was removed). Contact your store manager, then tap Retry."},
    {"orders.fullCopyFailed", "Couldn't load the order — try again"},
};

// Holds the same keys as kEnglish, in the same order, which makes a missing translation easy to
// spot when the two are compared. A key added to one table belongs in the other as well. Keys that
// are English sentences stay in English here, as they are what gets looked up, not what is shown.
constexpr vel::TextEntry kArabic[] = {
    {"cart", "سلة"},
    {"pos_review", "قيد مراجعة نقطة البيع"},
    {"placed", "مُستلم"},
    {"preparing", "بيتحضّر"},
    {"ready", "جاهز"},
    {"served", "تم التقديم"},
    {"out_for_delivery", "قيد التوصيل"},
    {"delivered", "تم التوصيل"},
    {"delivery_failed", "فشل التوصيل"},
    {"Completed", "مكتمل"},
    {"Cancelled", "ملغي"},
    {"In progress", "قيد التنفيذ"},
    {"orders.accepted", "مقبول"},
    {"payment_pending", "قيد الانتظار"},
    {"partially_paid", "مدفوع جزئيا"},
    {"payment_paid", "مدفوع"},
    {"refunded", "مسترد"},
    {"partially_refunded", "مسترد جزئيا"},
    {"voided", "ملغى"},
    {"payment_failed", "فشل الدفع"},
    {"unpaid", "غير مدفوع"},
    {"refund_due", "فلوس مستحقة للعميل"},
    {"Scheduled", "مجدول"},
    {"zreport.method.card", "كارت"},
    {"zreport.method.wallet", "محفظة"},
    {"No internet connection. Check your network and try again.",
     "لا يوجد اتصال بالإنترنت. تحقق من شبكتك وحاول مرة أخرى."},
    {"Request timed out. Please try again.", "انتهت مهلة الطلب. يرجى المحاولة مرة أخرى."},
    {"Session expired. Please sign in again.", "انتهت الجلسة. يرجى تسجيل الدخول مرة أخرى."},
    {"Orders could not be found.", "تعذر العثور على الطلبات."},
    {"Something went wrong. Please try again.", "حدث خطأ ما، حاول مرة أخرى."},
    {"A conflict occurred, please try again", "حصل تعارض، جرب تاني"},
    {"orders_access_denied",
     "لا يمكن لهذا الحساب أو المتجر عرض الطلبات حاليا (قد يكون المتجر غير نشط أو مقفلا، أو تمت إزالة الصلاحية). "
     "تواصل مع مدير المتجر ثم اضغط إعادة المحاولة."},
    {"orders.fullCopyFailed", "مش قادر أحمّل الطلب — حاول تاني"},
};

// Nothing here has to be called: the constructor runs during static initialisation. The tables are
// constexpr and therefore ready before it, and they last for the whole run. No other code refers
// to this object by name, so a linker may drop it, texts included, when it sits in a static
// library.
const vel::TextTableRegistrar kEnglishTable("en", kEnglish);
// The code "ar" goes with kArabic; swapping the arrays between the two registrars would compile
// without complaint.
const vel::TextTableRegistrar kArabicTable("ar", kArabic);

}  // namespace
