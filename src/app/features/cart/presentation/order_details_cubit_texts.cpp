// The live cart's own texts.
#include "core/i18n/text_tables.h"

namespace {
// The six language tables in this namespace carry the same two keys, so a key added to one belongs
// in all of them. The {} is a slot filled at run time; each translation keeps it exactly once, at
// the place its own grammar wants.
constexpr vel::TextEntry kOrderDetailsEnglish[] = {
    {"cart.unreadablePrice", "The price of {} could not be read, so it was not added."},
    {"cart.placingOrder", "The order is being placed; the cart can change once it is done."},
};
constexpr vel::TextEntry kOrderDetailsArabic[] = {
    {"cart.unreadablePrice", "مقدرناش نقرا سعر {}، فماتضافش للسلة."},
    {"cart.placingOrder", "الطلب بيتبعت دلوقتي؛ السلة تتغير لما يخلص."},
};
// The registrars work through their constructors, which run during static initialization; nothing
// refers to these objects by name afterwards. The arrays are constexpr and so already hold their
// values by then.
const vel::TextTableRegistrar kOrderDetailsEnglishTable("en", kOrderDetailsEnglish);
const vel::TextTableRegistrar kOrderDetailsArabicTable("ar", kOrderDetailsArabic);

constexpr vel::TextEntry kOrderDetailsSpanish[] = {
    {"cart.unreadablePrice", "No se pudo leer el precio de {}, así que no se añadió."},
    {"cart.placingOrder", "El pedido se está realizando; el carrito podrá cambiar cuando termine."},
};

constexpr vel::TextEntry kOrderDetailsFrench[] = {
    {"cart.unreadablePrice", "Le prix de {} n'a pas pu être lu ; il n'a donc pas été ajouté."},
    {"cart.placingOrder", "La commande est en cours d'envoi ; le panier pourra changer une fois terminé."},
};

constexpr vel::TextEntry kOrderDetailsChinese[] = {
    {"cart.unreadablePrice", "无法读取 {} 的价格，因此未添加。"},
    {"cart.placingOrder", "正在下单；完成后才能修改购物车。"},
};

constexpr vel::TextEntry kOrderDetailsGerman[] = {
    {"cart.unreadablePrice", "Der Preis von {} konnte nicht gelesen werden, daher wurde der Artikel nicht hinzugefügt."},
    {"cart.placingOrder", "Die Bestellung wird aufgegeben; danach können Sie den Warenkorb wieder ändern."},
};

// Each registrar is the only use of its array here, so a new language needs both: the array and a
// line that ties it to its language code.
const vel::TextTableRegistrar kOrderDetailsSpanishTable("es", kOrderDetailsSpanish);
const vel::TextTableRegistrar kOrderDetailsFrenchTable("fr", kOrderDetailsFrench);
const vel::TextTableRegistrar kOrderDetailsChineseTable("zh", kOrderDetailsChinese);
const vel::TextTableRegistrar kOrderDetailsGermanTable("de", kOrderDetailsGerman);
}  // namespace
