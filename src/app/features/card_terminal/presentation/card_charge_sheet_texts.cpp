// Texts of the card terminal sheet of a charge and of its decline reasons,
// in Arabic and English (every other language reads the English ones). "{}"
// stands for the seconds waited, or for a card, an auth code or an RRN.
#include "core/i18n/text_tables.h"

namespace {

// Keys are plain strings looked up at run time, so a misspelt one is not caught when compiling.
// This table and the Arabic one hold the same 27 keys in the same order; add, rename or remove a
// key in both. The decline texts cover four reasons: TerminalDeclineReason::notFound has no entry
// here. Four texts carry a "{}", the waiting line and the three details, and lose their value if
// it is dropped.
constexpr vel::TextEntry kCardChargeSheetTextsEnglish[] = {
    {"cardSheet.titleDemo", "Card terminal (demo)"},
    {"cardSheet.title", "Card terminal"},
    {"cardSheet.close", "Close"},
    {"cardSheet.tap", "Tap or insert the card"},
    {"cardSheet.waiting", "or insert it · waiting for the terminal ({}s)"},
    {"cardSheet.customerCancelled", "Customer cancelled"},
    {"cardSheet.cancelling", "Cancelling…"},
    {"cardSheet.approved", "Approved"},
    {"cardSheet.detail.card", "Card: {}"},
    {"cardSheet.detail.authCode", "Auth code: {}"},
    {"cardSheet.detail.rrn", "RRN: {}"},
    {"cardSheet.earlier", "The earlier payment was charged"},
    {"cardSheet.earlierBody",
     "It is listed on the card tab under «needs a void» — void it there. This order is still unpaid."},
    {"cardSheet.cancelled", "Payment cancelled"},
    {"cardSheet.nothingCharged", "Nothing was charged."},
    {"cardSheet.notCompleted", "Payment not completed"},
    {"cardSheet.tryAgain", "Try again"},
    {"cardSheet.payCash", "Pay cash"},
    {"cardSheet.noAnswer", "The terminal did not answer"},
    {"cardSheet.noAnswerBody", "The card may have been charged. Do not retry before checking the terminal."},
    {"cardSheet.checkTerminal", "Check the terminal"},
    {"cardSheet.asking", "Asking the terminal…"},
    {"cardSheet.closeLater", "Close — check later"},
    {"cardSheet.decline.insufficientFunds", "Insufficient funds. Ask for another card or cash."},
    {"cardSheet.decline.cardBlocked", "This card is blocked by the bank. Ask for another card or cash."},
    {"cardSheet.decline.notAllowed", "The terminal refused this operation. Try again in a moment."},
    {"cardSheet.decline.other", "The bank declined. Nothing was charged."},
};

// Keeps the keys and the "{}" of the English table; only the words and the place of the value in
// the line differ. In the RRN entry the escape takes exactly four hex digits, so the letters after
// it are text. The body of the earlier payment view quotes the names of the card tab and of its
// list, so it has to follow when those are relabelled.
constexpr vel::TextEntry kCardChargeSheetTextsArabic[] = {
    {"cardSheet.titleDemo", "ماكينة الدفع (تجريبي)"},
    {"cardSheet.title", "ماكينة الدفع"},
    {"cardSheet.close", "إغلاق"},
    {"cardSheet.tap", "قرّب الكارت"},
    {"cardSheet.waiting", "أو دخّله في الماكينة · مستنيين الماكينة ({} ث)"},
    {"cardSheet.customerCancelled", "العميل لغى"},
    {"cardSheet.cancelling", "بنلغي…"},
    {"cardSheet.approved", "تمت الموافقة"},
    {"cardSheet.detail.card", "الكارت: {}"},
    {"cardSheet.detail.authCode", "رقم الموافقة: {}"},
    // The slip's Latin label; the line still reads right to left.
    {"cardSheet.detail.rrn", "\u200FRRN: {}"},
    {"cardSheet.earlier", "العملية القديمة طلعت متخصمة"},
    {"cardSheet.earlierBody", "هتلاقيها في «الكارت» تحت «عمليات محتاجة إلغاء» — الغيها من هناك. الطلب ده لسه مدفعش."},
    {"cardSheet.cancelled", "العملية اتلغت"},
    {"cardSheet.nothingCharged", "مفيش فلوس اتخصمت."},
    {"cardSheet.notCompleted", "العملية متمتش"},
    {"cardSheet.tryAgain", "جرّب تاني"},
    {"cardSheet.payCash", "ادفع كاش"},
    {"cardSheet.noAnswer", "الماكينة مردتش بالنتيجة"},
    {"cardSheet.noAnswerBody", "ممكن تكون الفلوس اتخصمت. متجربش الكارت تاني قبل ما نتأكد من الماكينة."},
    {"cardSheet.checkTerminal", "اتأكد من الماكينة"},
    {"cardSheet.asking", "بنسأل الماكينة…"},
    {"cardSheet.closeLater", "إغلاق — هتأكد بعدين"},
    {"cardSheet.decline.insufficientFunds", "الرصيد مش كفاية. اطلب من العميل كارت تاني أو يدفع كاش."},
    {"cardSheet.decline.cardBlocked", "الكارت ده موقوف من البنك. اطلب كارت تاني أو كاش."},
    {"cardSheet.decline.notAllowed", "الماكينة مقبلتش العملية دي. جرّب تاني بعد لحظة."},
    {"cardSheet.decline.other", "البنك رفض العملية. مفيش فلوس اتخصمت."},
};

// Built during static initialisation, before main() runs. Nothing refers to this object by name,
// so if the file goes into a static library the linker can leave it out, and its texts with it,
// unless told to keep it.
const vel::TextTableRegistrar kCardChargeSheetTextsEnglishTable("en", kCardChargeSheetTextsEnglish);
// Both arrays have the same type and length, so a swapped language code or table would still
// compile.
const vel::TextTableRegistrar kCardChargeSheetTextsArabicTable("ar", kCardChargeSheetTextsArabic);

}  // namespace
