// The texts of the split tender sheet.
#include "core/i18n/text_tables.h"

namespace {

// The lookup key is the English wording itself, so each pair here repeats one string. A changed
// key has to change in all six tables, down to the long dash in the quick cash hint; rewording
// only the right side leaves the keys alone.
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
// Registration runs in the constructor of a namespace-scope object, so no function in this file
// has to be called. The table is a constexpr array with static storage, so it lasts for the whole
// run.
const vel::TextTableRegistrar kSplitTenderTextsEnRegistrar("en", kSplitTenderTextsEn);

// The same nine keys as in English, in the same order. The hint and the exact amount are worded
// colloquially, unlike the plain amount labels.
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

// "Change" is the money handed back to the customer, hence "Cambio", not a verb for editing
// something.
constexpr vel::TextEntry kSplitTenderSpanish[] = {
    {"Split payment", "Pago dividido"},
    {"Confirm", "Confirmar"},
    {"Grand Total", "Total general"},
    {"Amount Due", "Importe a pagar"},
    {"Paid Amount", "Importe pagado"},
    {"Change", "Cambio"},
    {"Quick Cash", "Efectivo rápido"},
    {"Tap to add cash received — optional, cash method only", "Toca para añadir el efectivo recibido — opcional, solo en efectivo"},
    {"Exact Amount", "Importe exacto"},
};
const vel::TextTableRegistrar kSplitTenderSpanishTexts("es", kSplitTenderSpanish);

constexpr vel::TextEntry kSplitTenderFrench[] = {
    {"Split payment", "Paiement partagé"},
    {"Confirm", "Confirmer"},
    {"Grand Total", "Total général"},
    {"Amount Due", "Montant dû"},
    {"Paid Amount", "Montant payé"},
    {"Change", "Monnaie"},
    {"Quick Cash", "Espèces rapides"},
    {"Tap to add cash received — optional, cash method only", "Touchez pour ajouter les espèces reçues — facultatif, espèces uniquement"},
    {"Exact Amount", "Montant exact"},
};
const vel::TextTableRegistrar kSplitTenderFrenchTexts("fr", kSplitTenderFrench);

// Only the right column follows Chinese punctuation: the hint has a double dash without spaces,
// while its key keeps the single spaced one.
constexpr vel::TextEntry kSplitTenderChinese[] = {
    {"Split payment", "拆分付款"},
    {"Confirm", "确认"},
    {"Grand Total", "总计"},
    {"Amount Due", "应付金额"},
    {"Paid Amount", "已付金额"},
    {"Change", "找零"},
    {"Quick Cash", "快捷现金"},
    {"Tap to add cash received — optional, cash method only", "点击添加收到的现金——可选，仅限现金付款"},
    {"Exact Amount", "金额正好"},
};
const vel::TextTableRegistrar kSplitTenderChineseTexts("zh", kSplitTenderChinese);

// The umlauts stand in the literals directly, so the file has to stay UTF-8.
constexpr vel::TextEntry kSplitTenderGerman[] = {
    {"Split payment", "Geteilte Zahlung"},
    {"Confirm", "Bestätigen"},
    {"Grand Total", "Gesamtsumme"},
    {"Amount Due", "Zu zahlen"},
    {"Paid Amount", "Bezahlter Betrag"},
    {"Change", "Rückgeld"},
    {"Quick Cash", "Schnellbetrag"},
    {"Tap to add cash received — optional, cash method only", "Tippen, um erhaltenes Bargeld einzutragen — optional, nur bei Bargeld"},
    {"Exact Amount", "Passender Betrag"},
};
const vel::TextTableRegistrar kSplitTenderGermanTexts("de", kSplitTenderGerman);

}  // namespace
