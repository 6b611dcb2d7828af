// Texts of the cart split row: the seam's value label and the handle.
#include "core/i18n/text_tables.h"

namespace {

// The keys are the ones CartSplitModel looks up as literals, so renaming one means changing it
// there and in all six tables. The first four are slider values, cartSplit.seam names the slider,
// and the last two name what the handle does next.
constexpr vel::TextEntry kCartSplitEnglish[] = {
    {"cartSplit.collapsed", "Collapsed"},
    {"cartSplit.small", "Small"},
    {"cartSplit.medium", "Medium"},
    {"cartSplit.large", "Large"},
    {"cartSplit.seam", "Cart width"},
    {"cartSplit.expandCart", "Expand the cart"},
    {"cartSplit.collapseCart", "Collapse the cart"},
};

// The size words are feminine to agree with the Arabic word for the cart.
constexpr vel::TextEntry kCartSplitArabic[] = {
    {"cartSplit.collapsed", "مصغّرة"},
    {"cartSplit.small", "صغيرة"},
    {"cartSplit.medium", "متوسطة"},
    {"cartSplit.large", "كبيرة"},
    {"cartSplit.seam", "تغيير عرض السلة"},
    {"cartSplit.expandCart", "كبّر السلة"},
    {"cartSplit.collapseCart", "صغّر السلة"},
};

// Here the size words are masculine, agreeing with "carrito".
constexpr vel::TextEntry kCartSplitSpanish[] = {
    {"cartSplit.collapsed", "Contraído"},
    {"cartSplit.small", "Pequeño"},
    {"cartSplit.medium", "Mediano"},
    {"cartSplit.large", "Grande"},
    {"cartSplit.seam", "Ancho del carrito"},
    {"cartSplit.expandCart", "Ampliar el carrito"},
    {"cartSplit.collapseCart", "Contraer el carrito"},
};

constexpr vel::TextEntry kCartSplitFrench[] = {
    {"cartSplit.collapsed", "Réduit"},
    {"cartSplit.small", "Petit"},
    {"cartSplit.medium", "Moyen"},
    {"cartSplit.large", "Grand"},
    {"cartSplit.seam", "Largeur du panier"},
    {"cartSplit.expandCart", "Agrandir le panier"},
    {"cartSplit.collapseCart", "Réduire le panier"},
};

// The collapsed state and the collapse action share the same verb, so the action adds the cart as
// its object.
constexpr vel::TextEntry kCartSplitChinese[] = {
    {"cartSplit.collapsed", "收起"},
    {"cartSplit.small", "小"},
    {"cartSplit.medium", "中"},
    {"cartSplit.large", "大"},
    {"cartSplit.seam", "购物车宽度"},
    {"cartSplit.expandCart", "展开购物车"},
    {"cartSplit.collapseCart", "收起购物车"},
};

constexpr vel::TextEntry kCartSplitGerman[] = {
    {"cartSplit.collapsed", "Eingeklappt"},
    {"cartSplit.small", "Klein"},
    {"cartSplit.medium", "Mittel"},
    {"cartSplit.large", "Groß"},
    {"cartSplit.seam", "Warenkorbbreite"},
    {"cartSplit.expandCart", "Warenkorb vergrößern"},
    {"cartSplit.collapseCart", "Warenkorb einklappen"},
};

// These objects exist for what their constructors do during static initialization; nothing here
// refers to them by name. The tables are constexpr, so they are complete before any of the
// constructors runs.
const vel::TextTableRegistrar kCartSplitEnglishTable("en", kCartSplitEnglish);
const vel::TextTableRegistrar kCartSplitArabicTable("ar", kCartSplitArabic);
const vel::TextTableRegistrar kCartSplitSpanishTable("es", kCartSplitSpanish);
const vel::TextTableRegistrar kCartSplitFrenchTable("fr", kCartSplitFrench);
const vel::TextTableRegistrar kCartSplitChineseTable("zh", kCartSplitChinese);
const vel::TextTableRegistrar kCartSplitGermanTable("de", kCartSplitGerman);

}  // namespace
