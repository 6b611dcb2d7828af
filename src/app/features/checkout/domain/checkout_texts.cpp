// The texts of split payments and their settle.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kCheckoutTextsEn[] = {
    {"Card", "Card"},
    {"Wallet", "Wallet"},
    {"splitPay.offlineKept", "No connection — the payment is kept on hold. Try again when the connection is back."},
    {"splitPay.unknownTender", "A payment was not recorded by the server — confirm again."},
    {"splitPay.methodLabel", "Split payment"},
    {"checkout.outcomeUnknown",
     "No clear answer from the server — the payment may already be complete. Confirm again (it will not be charged "
     "twice) or close to check the order."},
    {"checkout.noOrder", "This order cannot be paid here."},
    {"checkout.badReply", "The server sent an answer the till cannot read."},
    {"checkout.noEmployee", "No employee is signed in."},
    {"checkout.paid", "Paid ✓"},
};
const vel::TextTableRegistrar kCheckoutTextsEnRegistrar("en", kCheckoutTextsEn);

constexpr vel::TextEntry kCheckoutTextsAr[] = {
    {"Card", "كارت"},
    {"Wallet", "محفظة"},
    {"splitPay.offlineKept", "مفيش اتصال — الدفعة محفوظة ومستنية. جرّب تاني لما النت يرجع."},
    {"splitPay.unknownTender", "السيرفر ماسجّلش دفعة — أكّد تاني."},
    {"splitPay.methodLabel", "دفع مقسّم"},
    {"checkout.outcomeUnknown",
     "السيرفر مارّدش ردّ واضح — ممكن الدفع يكون تمّ. أكّد تاني (مش هيتخصم مرتين) أو اقفل علشان نراجع الطلب."},
    {"checkout.noOrder", "الطلب ده مينفعش يتدفع من هنا."},
    {"checkout.badReply", "السيرفر بعت ردّ مش مفهوم."},
    {"checkout.noEmployee", "مفيش موظف داخل."},
    {"checkout.paid", "اتدفع ✓"},
};
const vel::TextTableRegistrar kCheckoutTextsArRegistrar("ar", kCheckoutTextsAr);

}  // namespace
