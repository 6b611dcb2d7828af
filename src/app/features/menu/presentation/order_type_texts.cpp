// Texts of the order types and the tender methods as the menu's segment,
// the cart, the paid view and the orders name them.
#include "core/i18n/text_tables.h"

namespace {

// The left strings are lookup keys, the right ones the text shown. OrderTypeSegmentModel::rebuild
// sends "Dine In", "Take Away", "Delivery Menu" and "Retail sale" as label keys, so a key reworded
// here must change there and in the other five tables too. English needs its own table because a
// key may differ from its text: "Retail sale" reads "Counter sale".
constexpr vel::TextEntry kOrderTypeEnglish[] = {
    {"Take Away", "Take Away"},
    {"Dine In", "Dine In"},
    {"Delivery Menu", "Delivery Menu"},
    {"Retail sale", "Counter sale"},
    {"QR Code", "QR Code"},
    {"Cash", "Cash"},
    {"Credit Card", "Credit Card"},
    {"Points", "Points"},
    {"QR / Mobile pay", "QR / Mobile pay"},
};

// Holds the same nine keys in the same order as the English table, which makes a missing
// translation easy to spot.
constexpr vel::TextEntry kOrderTypeArabic[] = {
    {"Take Away", "سفري"},
    {"Dine In", "تناول داخلي"},
    {"Delivery Menu", "قائمة التوصيل"},
    {"Retail sale", "بيع مباشر"},
    {"QR Code", "رمز QR"},
    {"Cash", "كاش"},
    {"Credit Card", "بطاقة ائتمانية"},
    {"Points", "نقاط"},
    {"QR / Mobile pay", "دفع QR / بالجوال"},
};

constexpr vel::TextEntry kOrderTypeSpanish[] = {
    {"Take Away", "Para llevar"},
    {"Dine In", "En el local"},
    {"Delivery Menu", "A domicilio"},
    {"Retail sale", "Venta en mostrador"},
    {"QR Code", "Código QR"},
    {"Cash", "Efectivo"},
    {"Credit Card", "Tarjeta"},
    {"Points", "Puntos"},
    {"QR / Mobile pay", "QR / pago móvil"},
};

constexpr vel::TextEntry kOrderTypeFrench[] = {
    {"Take Away", "À emporter"},
    {"Dine In", "Sur place"},
    {"Delivery Menu", "Livraison"},
    {"Retail sale", "Vente au comptoir"},
    {"QR Code", "Code QR"},
    {"Cash", "Espèces"},
    {"Credit Card", "Carte"},
    {"Points", "Points"},
    {"QR / Mobile pay", "QR / paiement mobile"},
};

constexpr vel::TextEntry kOrderTypeChinese[] = {
    {"Take Away", "外带"},
    {"Dine In", "堂食"},
    {"Delivery Menu", "外卖"},
    {"Retail sale", "柜台销售"},
    {"QR Code", "二维码"},
    {"Cash", "现金"},
    {"Credit Card", "银行卡"},
    {"Points", "积分"},
    {"QR / Mobile pay", "二维码 / 移动支付"},
};

// A new order type or tender needs a row in each of the six arrays, this one included.
constexpr vel::TextEntry kOrderTypeGerman[] = {
    {"Take Away", "Mitnehmen"},
    {"Dine In", "Vor Ort"},
    {"Delivery Menu", "Lieferung"},
    {"Retail sale", "Thekenverkauf"},
    {"QR Code", "QR-Code"},
    {"Cash", "Bargeld"},
    {"Credit Card", "Karte"},
    {"Points", "Punkte"},
    {"QR / Mobile pay", "QR / Mobile Pay"},
};

// Constructing these objects is their whole effect: they have internal linkage and nothing refers
// to them by name. The arrays are constexpr, hence ready before any of these constructors runs at
// start-up. A further language needs both an array and a registrar with its code.
const vel::TextTableRegistrar kOrderTypeEnglishTable("en", kOrderTypeEnglish);
const vel::TextTableRegistrar kOrderTypeArabicTable("ar", kOrderTypeArabic);
const vel::TextTableRegistrar kOrderTypeSpanishTable("es", kOrderTypeSpanish);
const vel::TextTableRegistrar kOrderTypeFrenchTable("fr", kOrderTypeFrench);
const vel::TextTableRegistrar kOrderTypeChineseTable("zh", kOrderTypeChinese);
const vel::TextTableRegistrar kOrderTypeGermanTable("de", kOrderTypeGerman);

}  // namespace
