// Texts of the card reconciliation sheet of a shift close, its reason and
// its manager's PIN, in Arabic and English (every other language reads the
// English ones). The sheet puts a chip's mark, count and amount beside them.
#include "core/i18n/text_tables.h"

namespace {

// Entries pair a key with its words, and a key is the only link between the two tables: the same
// 28 keys stand in both, in the same order, so a key added, renamed or dropped here needs the same
// change in the Arabic table. The unreachable text carries its own red mark, unlike the matched,
// POS only and terminal only chips, whose texts are bare words. Being constexpr, the table is
// ready before any start-up code runs.
constexpr vel::TextEntry kCardReconTextsEnglish[] = {
    {"cardRecon.title", "Card reconciliation before closing"},
    {"cardRecon.back", "Back"},
    {"cardRecon.fetching", "Fetching the terminal batch…"},
    {"cardRecon.empty", "No card payments in this shift."},
    {"cardRecon.tryAgain", "Try again"},
    {"cardRecon.closeWithManager", "Close with manager approval"},
    {"cardRecon.continue", "Matched — continue closing"},
    {"cardRecon.col.status", "Status"},
    {"cardRecon.col.type", "Type"},
    {"cardRecon.col.amount", "Amount"},
    {"cardRecon.col.time", "Time"},
    {"cardRecon.col.card", "Card"},
    {"cardRecon.col.rrn", "RRN"},
    {"cardRecon.unreachable", "🔴 Terminal unreachable — no batch"},
    {"cardRecon.matched", "Matched"},
    {"cardRecon.matchedByAmount", "Matched (amount + time)"},
    {"cardRecon.posOnly", "POS only"},
    {"cardRecon.terminalOnly", "Terminal only"},
    {"cardRecon.posNet", "POS net"},
    {"cardRecon.terminalNet", "Terminal net"},
    {"cardRecon.type.sale", "Sale"},
    {"cardRecon.type.refund", "Refund"},
    {"cardRecon.type.void", "Void"},
    {"cardRecon.reason.title", "Reason to close with a card mismatch"},
    {"cardRecon.reason.message", "Some card lines do not match. Write the reason, then the manager PIN."},
    {"cardRecon.reason.next", "Next"},
    {"cardRecon.gate.title", "Close the shift with a card mismatch"},
    {"cardRecon.gate.detail", "Closing with a POS/terminal mismatch needs a manager PIN."},
};

// Keeps to the order of the English table so the two can be compared line by line. The RRN heading
// stays in Latin letters here too.
constexpr vel::TextEntry kCardReconTextsArabic[] = {
    {"cardRecon.title", "مطابقة الكارت قبل قفل الوردية"},
    {"cardRecon.back", "رجوع"},
    {"cardRecon.fetching", "بنجيب تقرير الماكينة…"},
    {"cardRecon.empty", "مفيش عمليات كارت في الوردية دي."},
    {"cardRecon.tryAgain", "جرّب تاني"},
    {"cardRecon.closeWithManager", "اقفل بإذن المدير"},
    {"cardRecon.continue", "متطابق — كمّل القفل"},
    {"cardRecon.col.status", "الحالة"},
    {"cardRecon.col.type", "النوع"},
    {"cardRecon.col.amount", "المبلغ"},
    {"cardRecon.col.time", "الوقت"},
    {"cardRecon.col.card", "الكارت"},
    {"cardRecon.col.rrn", "RRN"},
    {"cardRecon.unreachable", "🔴 الماكينة مش متاحة — مفيش تقرير"},
    {"cardRecon.matched", "متطابق"},
    {"cardRecon.matchedByAmount", "متطابق (مبلغ + وقت)"},
    {"cardRecon.posOnly", "على الكاشير بس"},
    {"cardRecon.terminalOnly", "على الماكينة بس"},
    {"cardRecon.posNet", "صافي الكاشير"},
    {"cardRecon.terminalNet", "صافي الماكينة"},
    {"cardRecon.type.sale", "بيع"},
    {"cardRecon.type.refund", "استرجاع"},
    {"cardRecon.type.void", "إلغاء"},
    {"cardRecon.reason.title", "سبب القفل مع فرق في الكارت"},
    {"cardRecon.reason.message", "فيه عمليات كارت مش متطابقة. اكتب السبب، وبعدها رمز المدير."},
    {"cardRecon.reason.next", "التالي"},
    {"cardRecon.gate.title", "قفل الوردية مع فرق في عمليات الكارت"},
    {"cardRecon.gate.detail", "القفل مع فرق بين الكاشير والماكينة محتاج رمز المدير."},
};

// Constructing the registrar is what hands the table over under its language code; nothing in this
// file calls it later. The order of such start-up objects across source files is not fixed by C++,
// so a lookup made while another file's globals are being built may come before this one.
const vel::TextTableRegistrar kCardReconTextsEnglishTable("en", kCardReconTextsEnglish);
// No other file can name these objects, so a linker that takes files from a static library only on
// demand would leave both tables out.
const vel::TextTableRegistrar kCardReconTextsArabicTable("ar", kCardReconTextsArabic);

}  // namespace
