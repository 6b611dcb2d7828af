// Texts of the card page's attention panel, its void question and its
// notices, in Arabic and English (every other language reads the English
// ones). "{}" stands for an amount, a time or a card, in the order given.
#include "core/i18n/text_tables.h"

namespace {

// The keys are what the two tables share, so one added, renamed or removed here needs the same
// change in the Arabic table. Arguments go in by position, so the number and order of "{}" belong
// to each text's contract: voidMessage takes the amount and then the card, and "12.50" with "Visa
// 4242" reads "This returns 12.50 to Visa 4242."
constexpr vel::TextEntry kAttentionTextsEnglish[] = {
    {"cardAttention.unresolved", "{} has no answer from the terminal — check it before any new card"},
    {"cardAttention.check", "Check"},
    {"cardAttention.orphan", "{} was charged with no order ({}) — needs a void"},
    {"cardAttention.void", "Void"},
    {"cardAttention.reversal", "Terminal reversal of {} is not done yet"},
    {"cardAttention.retry", "Retry"},
    {"cardAttention.held", "Card charged {} — press confirm to place the order"},
    {"cardAttention.notAnswering", "The card terminal is not answering"},
    {"cardAttention.notAnsweringDetail", "Check it is on and on the same Wi-Fi, then try again"},
    {"cardAttention.tryAgain", "Try again"},
    {"cardAttention.voidTitle", "Void on the terminal"},
    {"cardAttention.voidMessage", "This returns {} to {}. Make sure it paid no order."},
    {"cardAttention.voided", "Payment voided ✓"},
    {"cardAttention.voidedDetail", "The amount went back to the card"},
    {"cardAttention.voidRefused", "The terminal refused the void"},
    {"cardAttention.voidRefusedDetail", "Void it on the terminal itself"},
    {"cardAttention.voidUnanswered", "No answer from the terminal"},
    {"cardAttention.voidUnansweredDetail", "Wait a moment and try again — nothing was refunded yet"},
};

// Holds the same 18 keys as the English table. Each sentence is worded so that its "{}" come in
// the same order as in English, because a caller passes one argument list whatever the language.
// The retry and tryAgain keys share one wording here but stay separate, as English words them
// differently.
constexpr vel::TextEntry kAttentionTextsArabic[] = {
    {"cardAttention.unresolved", "عملية {} الماكينة مردتش عليها — لازم نتأكد قبل أي كارت جديد"},
    {"cardAttention.check", "اتأكد"},
    {"cardAttention.orphan", "عملية {} اتخصمت ومش مربوطة بطلب ({}) — محتاجة إلغاء"},
    {"cardAttention.void", "الغيها"},
    {"cardAttention.reversal", "استرجاع {} على الماكينة لسه متمش"},
    {"cardAttention.retry", "جرّب تاني"},
    {"cardAttention.held", "الكارت اتخصم {} — اضغط تأكيد عشان تكمّل الطلب"},
    {"cardAttention.notAnswering", "ماكينة الكارت مش بترد"},
    {"cardAttention.notAnsweringDetail", "اتأكد إنها شغالة وعلى نفس الواي فاي، وجرّب تاني"},
    {"cardAttention.tryAgain", "جرّب تاني"},
    {"cardAttention.voidTitle", "إلغاء العملية على الماكينة"},
    {"cardAttention.voidMessage", "هنرجّع {} للكارت {}. اتأكد إن العميل مدفعش بيها طلب."},
    {"cardAttention.voided", "العملية اتلغت ✓"},
    {"cardAttention.voidedDetail", "المبلغ رجع للكارت"},
    {"cardAttention.voidRefused", "الماكينة رفضت الإلغاء"},
    {"cardAttention.voidRefusedDetail", "الغي العملية من الماكينة نفسها"},
    {"cardAttention.voidUnanswered", "الماكينة مردتش على الإلغاء"},
    {"cardAttention.voidUnansweredDetail", "استنى لحظة وجرّب تاني — الفلوس مارجعتش لسه"},
};

// Constructed during static initialisation, so the table is handed over without any call by name.
// The entries are constexpr with static storage, so they are ready before this constructor runs.
const vel::TextTableRegistrar kAttentionTextsEnglishTable("en", kAttentionTextsEnglish);
// The language code selects the table, so "ar" must stay paired with the Arabic array.
const vel::TextTableRegistrar kAttentionTextsArabicTable("ar", kAttentionTextsArabic);

}  // namespace
