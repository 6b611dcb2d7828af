// Texts of the refunds of a paid order.
#include "core/i18n/text_tables.h"

namespace {

// Holds the same keys as kRefundArabic below. A key added, renamed or removed here needs the same
// change there, or one language is left without its text.
constexpr vel::TextEntry kRefundEnglish[] = {
    {"approval.refundMessage", "Refunding this order needs a manager's approval. Pick the manager and enter their PIN."},
    {"refund.nothingLeft", "Nothing left to refund — this order was already refunded in full"},
    {"refund.type", "Refund type"},
    {"refund.backOn", "Give the money back on"},
    {"refund.wholeOrder", "Refund the whole order"},
    {"refund.someItems", "Refund some items"},
    {"refund.pickTitle", "Pick the items to refund"},
    {"refund.pickNote", "Amount = the item's share of what the customer paid (tax and discount included)."},
    {"refund.noLines", "No refundable items on this order — refund the whole order instead."},
    {"refund.backToCustomer", "Back to the customer"},
    {"refund.continue", "Continue (manager PIN)"},
    {"refund.less", "Less"},
    {"refund.more", "More"},
};

// Entries follow the order of the English table, which makes a missing key easy to spot when the
// two are compared.
constexpr vel::TextEntry kRefundArabic[] = {
    {"approval.refundMessage", "استرجاع الطلب ده محتاج موافقة مدير. اختار المدير واكتب رقمه السري."},
    {"refund.nothingLeft", "مفيش فلوس فاضلة ترجع — الطلب اترجّع بالكامل قبل كده"},
    {"refund.type", "نوع الاسترجاع"},
    {"refund.backOn", "الفلوس ترجع على"},
    {"refund.wholeOrder", "استرجاع الطلب كله"},
    {"refund.someItems", "استرجاع أصناف معيّنة"},
    {"refund.pickTitle", "اختار الأصناف اللي هترجع"},
    {"refund.pickNote", "المبلغ = نصيب الصنف من اللي العميل دفعه (شامل الضريبة والخصم)."},
    {"refund.noLines", "مفيش أصناف ينفع ترجع في الطلب ده — استخدم استرجاع الطلب كله."},
    {"refund.backToCustomer", "هيرجع للعميل"},
    {"refund.continue", "كمّل بإذن المدير"},
    {"refund.less", "قلّل"},
    {"refund.more", "زوّد"},
};

// Registration is a side effect of constructing these objects at program start, and nothing refers
// to them by name. The arrays are constexpr, so they are already filled when the constructors run,
// whatever the order of static initialisation across the program.
const vel::TextTableRegistrar kRefundEnglishTable("en", kRefundEnglish);
const vel::TextTableRegistrar kRefundArabicTable("ar", kRefundArabic);

}  // namespace
