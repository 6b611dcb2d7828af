// Texts of the order types as the menu's segment, the cart and the orders
// name them.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kOrderTypeEnglish[] = {
    {"Take Away", "Take Away"},
    {"Dine In", "Dine In"},
    {"Delivery Menu", "Delivery Menu"},
    {"Retail sale", "Counter sale"},
};

constexpr vel::TextEntry kOrderTypeArabic[] = {
    {"Take Away", "سفري"},
    {"Dine In", "تناول داخلي"},
    {"Delivery Menu", "قائمة التوصيل"},
    {"Retail sale", "بيع مباشر"},
};

constexpr vel::TextEntry kOrderTypeSpanish[] = {
    {"Take Away", "Para llevar"},
    {"Dine In", "En el local"},
    {"Delivery Menu", "A domicilio"},
    {"Retail sale", "Venta en mostrador"},
};

constexpr vel::TextEntry kOrderTypeFrench[] = {
    {"Take Away", "À emporter"},
    {"Dine In", "Sur place"},
    {"Delivery Menu", "Livraison"},
    {"Retail sale", "Vente au comptoir"},
};

constexpr vel::TextEntry kOrderTypeChinese[] = {
    {"Take Away", "外带"},
    {"Dine In", "堂食"},
    {"Delivery Menu", "外卖"},
    {"Retail sale", "柜台销售"},
};

constexpr vel::TextEntry kOrderTypeGerman[] = {
    {"Take Away", "Mitnehmen"},
    {"Dine In", "Vor Ort"},
    {"Delivery Menu", "Lieferung"},
    {"Retail sale", "Thekenverkauf"},
};

const vel::TextTableRegistrar kOrderTypeEnglishTable("en", kOrderTypeEnglish);
const vel::TextTableRegistrar kOrderTypeArabicTable("ar", kOrderTypeArabic);
const vel::TextTableRegistrar kOrderTypeSpanishTable("es", kOrderTypeSpanish);
const vel::TextTableRegistrar kOrderTypeFrenchTable("fr", kOrderTypeFrench);
const vel::TextTableRegistrar kOrderTypeChineseTable("zh", kOrderTypeChinese);
const vel::TextTableRegistrar kOrderTypeGermanTable("de", kOrderTypeGerman);

}  // namespace
