// Texts of the order actions: what accepting, cancelling, completing,
// refunding and editing an order end in.
#include "core/i18n/text_tables.h"

namespace {

// The first text of an entry is the key the translation is looked up by, the second what is shown.
// Some keys are the English sentence itself, so rewording such a sentence in the second column
// alone is harmless, while touching the first cuts it off from its Arabic entry and from code that
// asks for it. The card and cancelRefund entries come in pairs: the action is recorded either way,
// and the text tells whether the money is back.
constexpr vel::TextEntry kOrderActionEnglish[] = {
    {"Order cancelled successfully", "Order cancelled successfully"},
    {"Order completed successfully", "Order completed successfully"},
    {"Refund processed successfully", "Refund processed successfully"},
    {"Order approved — sent to kitchen", "Order approved — sent to kitchen"},
    {"Order updated", "Order updated"},
    {"Wait for the driver to deliver before completing this order",
     "Wait for the driver to deliver before completing this order"},
    {"orders.action.approvePaymentPending",
     "This order is not paid yet — the customer is still paying online. Accept it once the payment goes through; a "
     "failed payment cancels it on its own."},
    {"orders.action.useDeliveryFlow",
     "A delivery order finishes when the driver hands it over, not from the till. Follow it in Delivery."},
    {"orders.action.cardReversed", "Done — the money went back to the card on the terminal"},
    {"orders.action.cardNotReturned",
     "Recorded, but the terminal has not returned the money yet — finish it from the card tab → «Retry»"},
    {"cancelRefund.refunded", "Order cancelled — the customer's money was refunded."},
    {"cancelRefund.due",
     "Order cancelled, but the customer's money is not back yet (refund due). Return it and confirm it under «Refunds "
     "due» in the store dashboard."},
};

// Holds the same twelve keys as the English table, so an entry added or renamed there needs its
// match here, down to the long dash inside a key. The words in guillemets point the cashier to
// places on the screen and have to follow their labels.
constexpr vel::TextEntry kOrderActionArabic[] = {
    {"Order cancelled successfully", "تم إلغاء الطلب بنجاح"},
    {"Order completed successfully", "تم إكمال الطلب بنجاح"},
    {"Refund processed successfully", "تمت معالجة الاسترداد بنجاح"},
    {"Order approved — sent to kitchen", "تم اعتماد الطلب — أرسل إلى المطبخ"},
    {"Order updated", "تم تحديث الطلب"},
    {"Wait for the driver to deliver before completing this order", "استنى المندوب يسلّم الطلب قبل ما تكمّله"},
    {"orders.action.approvePaymentPending",
     "الطلب لسه ما اتدفعش — العميل لسه بيدفع أونلاين. اقبله بعد ما الدفع يخلص، ولو الدفع فشل الطلب هيتلغى لوحده."},
    {"orders.action.useDeliveryFlow", "طلب التوصيل بيخلص لما المندوب يسلّمه للعميل، مش من الكاشير. تابعه من «التوصيل»."},
    {"orders.action.cardReversed", "تم، والفلوس رجعت للكارت على الماكينة"},
    {"orders.action.cardNotReturned",
     "اتسجّل في السيستم، بس الماكينة مرجعتش الفلوس للكارت لسه — كمّلها من «الكارت» ← «جرّب تاني»"},
    {"cancelRefund.refunded", "الطلب اتلغى، وفلوس العميل رجعت له (اترجعت)."},
    {"cancelRefund.due",
     "الطلب اتلغى، بس فلوس العميل لسه ما رجعتش (مستحقة للعميل). رجّعها له وأكّدها من «رجّع فلوس العميل» في لوحة المحل."},
};

// The registrars work by being constructed at program start, with no call from elsewhere. The
// tables are constexpr, so they are filled in before either constructor runs, and they last as
// long as the program.
const vel::TextTableRegistrar kOrderActionEnglishTable("en", kOrderActionEnglish);
const vel::TextTableRegistrar kOrderActionArabicTable("ar", kOrderActionArabic);

}  // namespace
