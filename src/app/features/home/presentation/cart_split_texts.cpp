// Texts of the cart split row: the seam's value label and the handle.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kCartSplitEnglish[] = {
    {"cartSplit.collapsed", "Collapsed"},
    {"cartSplit.small", "Small"},
    {"cartSplit.medium", "Medium"},
    {"cartSplit.large", "Large"},
    {"cartSplit.seam", "Cart width"},
    {"cartSplit.expandCart", "Expand the cart"},
    {"cartSplit.collapseCart", "Collapse the cart"},
};

constexpr vel::TextEntry kCartSplitArabic[] = {
    {"cartSplit.collapsed", "مصغّرة"},
    {"cartSplit.small", "صغيرة"},
    {"cartSplit.medium", "متوسطة"},
    {"cartSplit.large", "كبيرة"},
    {"cartSplit.seam", "تغيير عرض السلة"},
    {"cartSplit.expandCart", "كبّر السلة"},
    {"cartSplit.collapseCart", "صغّر السلة"},
};

const vel::TextTableRegistrar kCartSplitEnglishTable("en", kCartSplitEnglish);
const vel::TextTableRegistrar kCartSplitArabicTable("ar", kCartSplitArabic);

}  // namespace
