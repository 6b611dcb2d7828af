// Texts of parking a cart, the parked carts chip and sheet, and the open
// cart coming back after a restart.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kHoldEnglish[] = {
    {"hold.action", "Park cart"},
    {"hold.savedNo", "This order is already saved; it cannot be parked."},
    {"hold.tableNo", "Table orders stay on their table; they cannot be parked."},
    {"hold.full", "You can park up to {} carts. Recall or delete one first."},
    {"hold.parked", "Cart parked"},
    {"hold.chip", "Parked ({})"},
    {"hold.title", "Parked carts"},
    {"hold.empty", "No parked carts"},
    {"hold.emptyHint", "Park a cart from the cart's menu to serve the next customer."},
    {"hold.items", "{} items"},
    {"hold.delete", "Delete"},
    {"hold.deleteConfirm", "Delete this parked cart?"},
    {"hold.recall", "Recall"},
    {"hold.cartBusy", "Finish or clear the current cart first."},
    {"hold.wrongMode", "This cart was parked as {}. Switch to that mode to recall it."},
    {"hold.gone", "This cart was already taken or deleted on another till."},
    {"hold.needsInternet", "This needs an internet connection. Try again."},
    {"hold.recalled", "Cart recalled"},
    {"sell.delivery", "Delivery"},
    {"cart.autosave.restored", "Your open cart is back"},
};

// Arabic is stored in reading order, so an editor that lays the line out right to left may show
// the {} or the closing quote somewhere other than where the bytes are. Check the position of {}
// in the string itself before moving it. The texts are plain char strings, so the file has to stay
// UTF-8. The last entry is worded in everyday spoken Arabic, unlike the more formal entries above
// it.
constexpr vel::TextEntry kHoldArabic[] = {
    {"hold.action", "تعليق السلة"},
    {"hold.savedNo", "هذا الطلب محفوظ مسبقاً ولا يمكن تعليقه."},
    {"hold.tableNo", "طلبات الطاولات تبقى على طاولتها ولا يمكن تعليقها."},
    {"hold.full", "يمكنك تعليق {} سلة كحد أقصى. استرجع أو احذف واحدة أولاً."},
    {"hold.parked", "تم تعليق السلة"},
    {"hold.chip", "معلّقة ({})"},
    {"hold.title", "السلال المعلّقة"},
    {"hold.empty", "لا توجد سلال معلّقة"},
    {"hold.emptyHint", "علّق السلة من قائمة السلة لخدمة العميل التالي."},
    {"hold.items", "{} أصناف"},
    {"hold.delete", "حذف"},
    {"hold.deleteConfirm", "حذف هذه السلة المعلّقة؟"},
    {"hold.recall", "استرجاع"},
    {"hold.cartBusy", "أكمل السلة الحالية أو أفرغها أولاً."},
    {"hold.wrongMode", "عُلّقت هذه السلة كـ {}. غيّر إلى هذا النوع لاسترجاعها."},
    {"hold.gone", "أُخذت هذه السلة أو حُذفت من جهاز آخر."},
    {"hold.needsInternet", "يحتاج هذا إلى اتصال بالإنترنت. حاول مرة أخرى."},
    {"hold.recalled", "تم استرجاع السلة"},
    {"sell.delivery", "توصيل"},
    {"cart.autosave.restored", "رجّعنا السلة اللي كانت مفتوحة"},
};

// A registrar works through its constructor, which runs during static initialization, so no
// function has to be called to add a table. The tables are constexpr and therefore complete before
// any constructor runs. Nothing refers to these objects by name and the unnamed namespace hides
// them from other files, so a linker may leave this object file out if it is pulled from a static
// library without being forced in.
const vel::TextTableRegistrar kHoldEnglishTable("en", kHoldEnglish);
const vel::TextTableRegistrar kHoldArabicTable("ar", kHoldArabic);

// Spanish speaks to the cashier informally ("Puedes", "Termina", "Inténtalo"), so a new text
// should keep that form. The opening "¿" belongs to the question in hold.deleteConfirm and has to
// stay paired with the closing mark.
constexpr vel::TextEntry kHoldSpanish[] = {
    {"hold.action", "Aparcar carrito"},
    {"hold.savedNo", "Este pedido ya está guardado; no se puede aparcar."},
    {"hold.tableNo", "Los pedidos de mesa se quedan en su mesa; no se pueden aparcar."},
    {"hold.full", "Puedes aparcar hasta {} carritos. Recupera o elimina uno primero."},
    {"hold.parked", "Carrito aparcado"},
    {"hold.chip", "Aparcados ({})"},
    {"hold.title", "Carritos aparcados"},
    {"hold.empty", "No hay carritos aparcados"},
    {"hold.emptyHint", "Aparca un carrito desde el menú del carrito para atender al siguiente cliente."},
    {"hold.items", "{} productos"},
    {"hold.delete", "Eliminar"},
    {"hold.deleteConfirm", "¿Eliminar este carrito aparcado?"},
    {"hold.recall", "Recuperar"},
    {"hold.cartBusy", "Termina o vacía primero el carrito actual."},
    {"hold.wrongMode", "Este carrito se aparcó como {}. Cambia a ese modo para recuperarlo."},
    {"hold.gone", "Este carrito ya se recuperó o eliminó en otra caja."},
    {"hold.needsInternet", "Esto necesita conexión a internet. Inténtalo de nuevo."},
    {"hold.recalled", "Carrito recuperado"},
    {"sell.delivery", "A domicilio"},
    {"cart.autosave.restored", "Tu carrito abierto ha vuelto"},
};

// French uses the formal "vous" and puts a space before ";" and "?", which is correct French
// typography and not a slip to trim. Parking is worded as "mettre en attente" throughout, so the
// action, the chip and the title have to change together if that term changes.
constexpr vel::TextEntry kHoldFrench[] = {
    {"hold.action", "Mettre en attente"},
    {"hold.savedNo", "Cette commande est déjà enregistrée ; elle ne peut pas être mise en attente."},
    {"hold.tableNo", "Les commandes de table restent sur leur table ; elles ne peuvent pas être mises en attente."},
    {"hold.full", "Vous pouvez mettre jusqu'à {} paniers en attente. Reprenez-en ou supprimez-en un d'abord."},
    {"hold.parked", "Panier mis en attente"},
    {"hold.chip", "En attente ({})"},
    {"hold.title", "Paniers en attente"},
    {"hold.empty", "Aucun panier en attente"},
    {"hold.emptyHint", "Mettez un panier en attente depuis le menu du panier pour servir le client suivant."},
    {"hold.items", "{} produits"},
    {"hold.delete", "Supprimer"},
    {"hold.deleteConfirm", "Supprimer ce panier en attente ?"},
    {"hold.recall", "Reprendre"},
    {"hold.cartBusy", "Terminez ou videz d'abord le panier en cours."},
    {"hold.wrongMode", "Ce panier a été mis en attente en mode {}. Passez à ce mode pour le reprendre."},
    {"hold.gone", "Ce panier a déjà été repris ou supprimé sur une autre caisse."},
    {"hold.needsInternet", "Une connexion internet est nécessaire. Réessayez."},
    {"hold.recalled", "Panier repris"},
    {"sell.delivery", "Livraison"},
    {"cart.autosave.restored", "Votre panier ouvert est de retour"},
};

// The punctuation is full width, including the brackets around {} in hold.chip. The curly quotes
// around {} in hold.wrongMode are characters of the text; straight quotes in their place would end
// the C++ string early unless escaped. The {} itself stays in ASCII braces, as in the other
// languages.
constexpr vel::TextEntry kHoldChinese[] = {
    {"hold.action", "挂单"},
    {"hold.savedNo", "此订单已保存，无法挂单。"},
    {"hold.tableNo", "桌台订单留在其桌台上，无法挂单。"},
    {"hold.full", "最多可挂 {} 单。请先取回或删除一单。"},
    {"hold.parked", "已挂单"},
    {"hold.chip", "挂单（{}）"},
    {"hold.title", "挂单列表"},
    {"hold.empty", "没有挂单"},
    {"hold.emptyHint", "可在购物车菜单中挂单，先服务下一位顾客。"},
    {"hold.items", "{} 件商品"},
    {"hold.delete", "删除"},
    {"hold.deleteConfirm", "删除此挂单？"},
    {"hold.recall", "取单"},
    {"hold.cartBusy", "请先完成或清空当前购物车。"},
    {"hold.wrongMode", "此购物车以“{}”方式挂单。请切换到该模式再取单。"},
    {"hold.gone", "此购物车已在另一台收银机上被取走或删除。"},
    {"hold.needsInternet", "此操作需要网络连接。请重试。"},
    {"hold.recalled", "已取单"},
    {"sell.delivery", "配送"},
    {"cart.autosave.restored", "已恢复未完成的购物车"},
};

// German uses the formal "Sie". Its sentences run longer than the English ones, with hold.full and
// hold.wrongMode among the longest, so they are good texts for checking that a layout still fits.
constexpr vel::TextEntry kHoldGerman[] = {
    {"hold.action", "Warenkorb parken"},
    {"hold.savedNo", "Diese Bestellung ist bereits gespeichert und kann nicht geparkt werden."},
    {"hold.tableNo", "Tischbestellungen bleiben an ihrem Tisch und können nicht geparkt werden."},
    {"hold.full", "Sie können bis zu {} Warenkörbe parken. Holen Sie zuerst einen zurück oder löschen Sie einen."},
    {"hold.parked", "Warenkorb geparkt"},
    {"hold.chip", "Geparkt ({})"},
    {"hold.title", "Geparkte Warenkörbe"},
    {"hold.empty", "Keine geparkten Warenkörbe"},
    {"hold.emptyHint", "Parken Sie einen Warenkorb über sein Menü, um den nächsten Kunden zu bedienen."},
    {"hold.items", "{} Artikel"},
    {"hold.delete", "Löschen"},
    {"hold.deleteConfirm", "Diesen geparkten Warenkorb löschen?"},
    {"hold.recall", "Zurückholen"},
    {"hold.cartBusy", "Schließen Sie zuerst den aktuellen Warenkorb ab oder leeren Sie ihn."},
    {"hold.wrongMode", "Dieser Warenkorb wurde als {} geparkt. Wechseln Sie zu diesem Modus, um ihn zurückzuholen."},
    {"hold.gone", "Dieser Warenkorb wurde bereits an einer anderen Kasse übernommen oder gelöscht."},
    {"hold.needsInternet", "Dafür ist eine Internetverbindung nötig. Versuchen Sie es erneut."},
    {"hold.recalled", "Warenkorb zurückgeholt"},
    {"sell.delivery", "Lieferung"},
    {"cart.autosave.restored", "Ihr offener Warenkorb ist wieder da"},
};

// Each registrar has to stand below the table it names, since the array must be declared first.
// The language code and the table are paired by hand: a swapped pair would still compile and show
// one language's texts under another's code.
const vel::TextTableRegistrar kHoldSpanishTable("es", kHoldSpanish);
const vel::TextTableRegistrar kHoldFrenchTable("fr", kHoldFrench);
const vel::TextTableRegistrar kHoldChineseTable("zh", kHoldChinese);
const vel::TextTableRegistrar kHoldGermanTable("de", kHoldGerman);

}  // namespace
