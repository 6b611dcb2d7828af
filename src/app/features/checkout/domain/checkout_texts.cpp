// The texts of split payments and their settle.
#include "core/i18n/text_tables.h"

namespace {

// Supplies checkout's messages in six languages: a constant table for each language pairs keys
// with texts, and a registrar object after it takes that table under a language code. The
// registrars are namespace-scope objects, so their constructors run during static initialization,
// without a call from here. The six tables hold the same ten keys, so a key added, renamed or
// dropped in one needs the same change in the other five. "Card" and "Wallet" are keys that double
// as the English text; the others are dotted names.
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
// The table is constexpr and therefore already initialised when this constructor runs, whatever
// order the source files are initialised in.
const vel::TextTableRegistrar kCheckoutTextsEnRegistrar("en", kCheckoutTextsEn);

// Worded in Egyptian colloquial Arabic, like the practice sale notice, so a new text should keep
// that register.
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
// The code string, not the variable's name, ties the table to its language; a wrong one would
// register these texts for another language.
const vel::TextTableRegistrar kCheckoutTextsArRegistrar("ar", kCheckoutTextsAr);

// The cashier is addressed informally here ("confirma", "cierra"). A translation of
// "checkout.outcomeUnknown" has to keep its three points: the payment may be done, confirming
// again does not charge twice, and closing leads to a check of the order.
constexpr vel::TextEntry kCheckoutTextsSpanish[] = {
    {"Card", "Tarjeta"},
    {"Wallet", "Monedero"},
    {"splitPay.offlineKept", "Sin conexión — el pago queda en espera. Inténtalo de nuevo cuando vuelva la conexión."},
    {"splitPay.unknownTender", "El servidor no registró un pago — confirma de nuevo."},
    {"splitPay.methodLabel", "Pago dividido"},
    {"checkout.outcomeUnknown", "Sin respuesta clara del servidor — puede que el pago ya esté hecho. Confirma de nuevo (no se cobrará dos veces) o cierra para revisar el pedido."},
    {"checkout.noOrder", "Este pedido no se puede cobrar aquí."},
    {"checkout.badReply", "El servidor envió una respuesta que la caja no puede leer."},
    {"checkout.noEmployee", "No hay ningún empleado con sesión iniciada."},
    {"checkout.paid", "Pagado ✓"},
};
const vel::TextTableRegistrar kCheckoutTextsSpanishTexts("es", kCheckoutTextsSpanish);

// Uses the formal "vous" forms, unlike the Spanish table.
constexpr vel::TextEntry kCheckoutTextsFrench[] = {
    {"Card", "Carte"},
    {"Wallet", "Porte-monnaie"},
    {"splitPay.offlineKept", "Pas de connexion — le paiement est mis en attente. Réessayez quand la connexion revient."},
    {"splitPay.unknownTender", "Un paiement n'a pas été enregistré par le serveur — confirmez à nouveau."},
    {"splitPay.methodLabel", "Paiement partagé"},
    {"checkout.outcomeUnknown", "Pas de réponse claire du serveur — le paiement est peut-être déjà passé. Confirmez à nouveau (il ne sera pas encaissé deux fois) ou fermez pour vérifier la commande."},
    {"checkout.noOrder", "Cette commande ne peut pas être réglée ici."},
    {"checkout.badReply", "Le serveur a envoyé une réponse que la caisse ne peut pas lire."},
    {"checkout.noEmployee", "Aucun employé n'est connecté."},
    {"checkout.paid", "Payé ✓"},
};
const vel::TextTableRegistrar kCheckoutTextsFrenchTexts("fr", kCheckoutTextsFrench);

// Punctuation is full-width and the dashes stand without spaces, as Chinese is set. These are
// narrow literals, so the bytes of their non-ASCII characters depend on the compiler's execution
// character set.
constexpr vel::TextEntry kCheckoutTextsChinese[] = {
    {"Card", "银行卡"},
    {"Wallet", "钱包"},
    {"splitPay.offlineKept", "无网络连接——付款已暂存。网络恢复后请重试。"},
    {"splitPay.unknownTender", "服务器未记录一笔付款——请再次确认。"},
    {"splitPay.methodLabel", "拆分付款"},
    {"checkout.outcomeUnknown", "服务器没有明确答复——付款可能已完成。请再次确认（不会重复扣款），或关闭以核对订单。"},
    {"checkout.noOrder", "此订单无法在此付款。"},
    {"checkout.badReply", "服务器返回了收银机无法读取的答复。"},
    {"checkout.noEmployee", "没有员工登录。"},
    {"checkout.paid", "已付款 ✓"},
};
const vel::TextTableRegistrar kCheckoutTextsChineseTexts("zh", kCheckoutTextsChinese);

// Uses the formal "Sie"; a new text should do the same.
constexpr vel::TextEntry kCheckoutTextsGerman[] = {
    {"Card", "Karte"},
    {"Wallet", "Guthaben"},
    {"splitPay.offlineKept", "Keine Verbindung — die Zahlung wird zurückgehalten. Versuchen Sie es erneut, sobald die Verbindung wieder da ist."},
    {"splitPay.unknownTender", "Der Server hat eine Zahlung nicht erfasst — bestätigen Sie erneut."},
    {"splitPay.methodLabel", "Geteilte Zahlung"},
    {"checkout.outcomeUnknown", "Keine klare Antwort vom Server — die Zahlung ist vielleicht schon erfolgt. Bestätigen Sie erneut (es wird nicht doppelt kassiert) oder schließen Sie, um die Bestellung zu prüfen."},
    {"checkout.noOrder", "Diese Bestellung kann hier nicht bezahlt werden."},
    {"checkout.badReply", "Der Server hat eine Antwort geschickt, die die Kasse nicht lesen kann."},
    {"checkout.noEmployee", "Kein Mitarbeiter ist angemeldet."},
    {"checkout.paid", "Bezahlt ✓"},
};
// A further language takes a table with the same ten keys and a registrar with its own code;
// nothing else in these lines lists the languages.
const vel::TextTableRegistrar kCheckoutTextsGermanTexts("de", kCheckoutTextsGerman);

}  // namespace
