// The texts of the split tender sheet.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kSplitTenderTextsEn[] = {
    {"Split payment", "Split payment"},
    {"Confirm", "Confirm"},
    {"Grand Total", "Grand Total"},
    {"Amount Due", "Amount Due"},
    {"Paid Amount", "Paid Amount"},
    {"Change", "Change"},
    {"Quick Cash", "Quick Cash"},
    {"Tap to add cash received — optional, cash method only", "Tap to add cash received — optional, cash method only"},
    {"Exact Amount", "Exact Amount"},
};
const vel::TextTableRegistrar kSplitTenderTextsEnRegistrar("en", kSplitTenderTextsEn);

constexpr vel::TextEntry kSplitTenderTextsAr[] = {
    {"Split payment", "دفع مقسّم"},
    {"Confirm", "تأكيد"},
    {"Grand Total", "الإجمالي الكلي"},
    {"Amount Due", "المبلغ المستحق"},
    {"Paid Amount", "المبلغ المدفوع"},
    {"Change", "الباقي"},
    {"Quick Cash", "كاش سريع"},
    {"Tap to add cash received — optional, cash method only", "دوس علشان تضيف الكاش المستلم — اختياري، للكاش بس"},
    {"Exact Amount", "المبلغ بالظبط"},
};
const vel::TextTableRegistrar kSplitTenderTextsArRegistrar("ar", kSplitTenderTextsAr);

}  // namespace
