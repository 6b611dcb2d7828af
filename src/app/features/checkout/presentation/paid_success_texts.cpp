// The texts of the paid success view.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kPaidSuccessTextsEn[] = {
    {"sell.paid", "Paid"},
    {"sell.paidTitle", "Paid · {}"},
    {"sell.change", "Change"},
    {"sell.printing", "Printing the receipt…"},
    {"sell.closeTableOnPayment", "Close the table when done"},
    {"sell.newOrder", "New order"},
    {"sell.reprint", "Print receipt"},
    {"sell.preview", "Preview receipt"},
    {"sell.sendWhatsapp", "WhatsApp"},
    {"sell.autoReturn", "Back to the sale in a moment…"},
    {"kitchenPrint.button", "Print kitchen ticket"},
};
// Registration happens in this object's constructor during static initialisation. Nothing refers
// to the object by name, so the table is there only if this object file is really linked into the
// program.
const vel::TextTableRegistrar kPaidSuccessTextsEnRegistrar("en", kPaidSuccessTextsEn);

// The Arabic is stored in reading order, so {} comes after the separator here too, even where an
// editor draws the line from right to left.
constexpr vel::TextEntry kPaidSuccessTextsAr[] = {
    {"sell.paid", "اتدفع"},
    {"sell.paidTitle", "اتدفع · {}"},
    {"sell.change", "الباقي"},
    {"sell.printing", "بنطبع الفاتورة…"},
    {"sell.closeTableOnPayment", "اقفل الترابيزة لما نخلّص"},
    {"sell.newOrder", "طلب جديد"},
    {"sell.reprint", "اطبع الفاتورة"},
    {"sell.preview", "معاينة الفاتورة"},
    {"sell.sendWhatsapp", "واتساب"},
    {"sell.autoReturn", "هنرجع للبيع حالاً…"},
    {"kitchenPrint.button", "اطبع تذكرة المطبخ"},
};
// The tables share one type and length, so the compiler would accept one registered under another
// language's code.
const vel::TextTableRegistrar kPaidSuccessTextsArRegistrar("ar", kPaidSuccessTextsAr);

// sell.change means the money handed back to the customer, not an alteration.
constexpr vel::TextEntry kPaidSuccessSpanish[] = {
    {"sell.paid", "Pagado"},
    {"sell.paidTitle", "Pagado · {}"},
    {"sell.change", "Cambio"},
    {"sell.printing", "Imprimiendo el recibo…"},
    {"sell.closeTableOnPayment", "Cerrar la mesa al terminar"},
    {"sell.newOrder", "Nuevo pedido"},
    {"sell.reprint", "Imprimir recibo"},
    {"sell.preview", "Vista previa del recibo"},
    {"sell.sendWhatsapp", "WhatsApp"},
    {"sell.autoReturn", "Volviendo a la venta enseguida…"},
    {"kitchenPrint.button", "Imprimir comanda de cocina"},
};
const vel::TextTableRegistrar kPaidSuccessSpanishTexts("es", kPaidSuccessSpanish);

// Despite its key, sell.closeTableOnPayment speaks of the end of the view: the table is closed in
// newOrder(), not when the payment is taken.
constexpr vel::TextEntry kPaidSuccessFrench[] = {
    {"sell.paid", "Payé"},
    {"sell.paidTitle", "Payé · {}"},
    {"sell.change", "Monnaie"},
    {"sell.printing", "Impression du ticket…"},
    {"sell.closeTableOnPayment", "Libérer la table à la fin"},
    {"sell.newOrder", "Nouvelle commande"},
    {"sell.reprint", "Imprimer le ticket"},
    {"sell.preview", "Aperçu du ticket"},
    {"sell.sendWhatsapp", "WhatsApp"},
    {"sell.autoReturn", "Retour à la vente dans un instant…"},
    {"kitchenPrint.button", "Imprimer le bon cuisine"},
};
const vel::TextTableRegistrar kPaidSuccessFrenchTexts("fr", kPaidSuccessFrench);

constexpr vel::TextEntry kPaidSuccessChinese[] = {
    {"sell.paid", "已付款"},
    {"sell.paidTitle", "已付款 · {}"},
    {"sell.change", "找零"},
    {"sell.printing", "正在打印小票…"},
    {"sell.closeTableOnPayment", "完成后关闭桌台"},
    {"sell.newOrder", "新订单"},
    {"sell.reprint", "打印小票"},
    {"sell.preview", "预览小票"},
    {"sell.sendWhatsapp", "WhatsApp"},
    {"sell.autoReturn", "即将返回销售…"},
    {"kitchenPrint.button", "打印厨房单"},
};
const vel::TextTableRegistrar kPaidSuccessChineseTexts("zh", kPaidSuccessChinese);

// sell.autoReturn fits only a sale without change to hand back, as the view starts its return
// timer only then.
constexpr vel::TextEntry kPaidSuccessGerman[] = {
    {"sell.paid", "Bezahlt"},
    {"sell.paidTitle", "Bezahlt · {}"},
    {"sell.change", "Rückgeld"},
    {"sell.printing", "Beleg wird gedruckt…"},
    {"sell.closeTableOnPayment", "Tisch danach schließen"},
    {"sell.newOrder", "Neue Bestellung"},
    {"sell.reprint", "Beleg drucken"},
    {"sell.preview", "Belegvorschau"},
    {"sell.sendWhatsapp", "WhatsApp"},
    {"sell.autoReturn", "Gleich zurück zum Verkauf…"},
    {"kitchenPrint.button", "Küchenbon drucken"},
};
const vel::TextTableRegistrar kPaidSuccessGermanTexts("de", kPaidSuccessGerman);

}  // namespace
