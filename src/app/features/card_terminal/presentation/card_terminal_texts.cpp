// Texts of the card terminal settings panel and of the devices screen's
// card terminal row, in Arabic and English (every other language reads the
// English ones).
#include "core/i18n/text_tables.h"

namespace {

// The outcome keys are joined in the panel from a prefix and the outcome's name, so a search for
// the whole key finds no use of it there. The gate texts are read in both languages at once,
// whatever the UI language. The braces in the answer-after text mark the place of the seconds: 5
// reads "Answer after: 5 s". The terminal id text ends in a space because the id follows it.
constexpr vel::TextEntry kCardTerminalTextsEnglish[] = {
    {"cardTerminal.title", "Card terminal"},
    {"cardTerminal.managerHint", "Manager approval"},
    {"cardTerminal.explain",
     "When on, the card button sends the amount to the terminal and places the order only once it approves. Real "
     "terminals (Paymob / Geidea / Fawry) will be added here."},
    {"cardTerminal.mode.off", "Off"},
    {"cardTerminal.mode.simulator", "Simulator"},
    {"cardTerminal.demoStrip", "Demo mode — no real money"},
    {"cardTerminal.outcomeHeading", "What should the demo terminal answer?"},
    {"cardTerminal.outcome.approve", "Approve"},
    {"cardTerminal.outcome.insufficientFunds", "Decline — insufficient funds"},
    {"cardTerminal.outcome.cardBlocked", "Decline — card blocked"},
    {"cardTerminal.outcome.timeout", "Timeout — result unknown"},
    {"cardTerminal.outcome.cancelledByCustomer", "Cancelled by customer"},
    {"cardTerminal.outcome.networkDrop", "Network drop mid-transaction"},
    {"cardTerminal.outcome.random", "Random"},
    {"cardTerminal.answerAfter", "Answer after: {} s"},
    {"cardTerminal.terminalId", "Terminal ID: "},
    {"cardTerminal.value.simulator", "Simulator (demo)"},
    {"cardTerminal.value.off", "Off"},
    {"cardTerminal.gate.title", "Change the card terminal setting"},
    {"cardTerminal.gate.detail", "This changes how cards are charged, so it needs a manager PIN."},
    {"cardTerminal.saveFailed", "The card terminal setting could not be saved. Try again."},
};

// Holds the same 21 keys as the English table, in the same order. The list of terminal names
// stands in both explanations, so a change to one belongs in the other. The two direction marks
// around the names work as a pair: without the closing one, the rest of the paragraph would stay
// inside the left-to-right run.
constexpr vel::TextEntry kCardTerminalTextsArabic[] = {
    {"cardTerminal.title", "ماكينة الفيزا / جهاز الدفع"},
    {"cardTerminal.managerHint", "بإذن المدير"},
    {"cardTerminal.explain",
     // The Latin names in an isolate joined by no-break spaces: a line
     // that broke inside the brackets would set them out of order.
     "لما تكون مفعّلة، زرار الكارت بيبعت المبلغ للماكينة ومبيعملش الطلب غير لما الماكينة توافق. الماكينات الحقيقية "
     "(\u2066Paymob\u00A0/\u00A0Geidea\u00A0/\u00A0Fawry\u2069) هتتضاف هنا."},
    {"cardTerminal.mode.off", "غير مفعّل"},
    {"cardTerminal.mode.simulator", "محاكي"},
    {"cardTerminal.demoStrip", "وضع تجريبي — مفيش فلوس حقيقية"},
    {"cardTerminal.outcomeHeading", "الماكينة التجريبية ترد بإيه؟"},
    {"cardTerminal.outcome.approve", "موافقة"},
    {"cardTerminal.outcome.insufficientFunds", "رفض — الرصيد مش كفاية"},
    {"cardTerminal.outcome.cardBlocked", "رفض — الكارت موقوف"},
    {"cardTerminal.outcome.timeout", "مهلة — النتيجة مش معروفة"},
    {"cardTerminal.outcome.cancelledByCustomer", "العميل لغى"},
    {"cardTerminal.outcome.networkDrop", "الشبكة فصلت في النص"},
    {"cardTerminal.outcome.random", "عشوائي"},
    {"cardTerminal.answerAfter", "وقت الرد: {} ثانية"},
    {"cardTerminal.terminalId", "رقم الماكينة: "},
    {"cardTerminal.value.simulator", "محاكي (تجريبي)"},
    {"cardTerminal.value.off", "غير مفعّل"},
    {"cardTerminal.gate.title", "تغيير إعداد ماكينة الفيزا"},
    {"cardTerminal.gate.detail", "الإعداد ده بيغيّر طريقة تحصيل الكارت، فمحتاج رمز المدير."},
    {"cardTerminal.saveFailed", "إعداد ماكينة الفيزا ماتحفظش. جرّب تاني."},
};

// The registrar takes the whole array, so a new entry needs no count or index changed here.
const vel::TextTableRegistrar kCardTerminalTextsEnglishTable("en", kCardTerminalTextsEnglish);
// The language code decides who reads the table: swapping the two codes would still compile and
// show each language the other's words.
const vel::TextTableRegistrar kCardTerminalTextsArabicTable("ar", kCardTerminalTextsArabic);

}  // namespace
