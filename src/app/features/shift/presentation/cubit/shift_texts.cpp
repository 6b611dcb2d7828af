// The shift console state machine's own texts.
#include "core/i18n/text_tables.h"

namespace {

// The same four keys stand in each language table, so a key added or renamed here has to change in
// all of them. The in-count prompt looks up the three "shift.resume" keys as plain strings, and
// the compiler does not notice a mismatch. It uses "noConnection" when the call gave no result or
// threw, and "failed" when no more exact reason was set.
constexpr vel::TextEntry kShiftTextsEn[] = {
    {"shift.corrupted", "Your shift session is corrupted. Please re-open your shift."},
    {"shift.resume.closed", "This shift is already closed. Open a new shift."},
    {"shift.resume.noConnection", "Couldn't go back to selling. Check the connection and try again."},
    {"shift.resume.failed", "Couldn't go back to selling. Try again."},
};
// A namespace-scope object whose constructor does the work during static initialisation. The table
// is constexpr, so it is ready before that constructor runs, whatever the order between files.
const vel::TextTableRegistrar kShiftTextsEnRegistrar("en", kShiftTextsEn);

// Narrow literals outside ASCII: the file has to stay in the encoding the compiler reads, or these
// texts are garbled.
constexpr vel::TextEntry kShiftTextsAr[] = {
    {"shift.corrupted", "بيانات الوردية اللي على الجهاز باظت. افتح الوردية تاني."},
    {"shift.resume.closed", "الوردية دي اتقفلت خلاص، افتح وردية جديدة."},
    {"shift.resume.noConnection", "معرفناش نرجع للبيع. اتأكد من النت وجرّب تاني."},
    {"shift.resume.failed", "معرفناش نرجع للبيع. جرّب تاني."},
};
// The language code and the table are paired by hand; a copied line with the wrong code would
// register these texts under another language.
const vel::TextTableRegistrar kShiftTextsArRegistrar("ar", kShiftTextsAr);

constexpr vel::TextEntry kShiftTextsEs[] = {
    {"shift.corrupted", "Los datos de tu turno están dañados. Vuelve a abrir el turno."},
    {"shift.resume.closed", "Este turno ya está cerrado. Abre un turno nuevo."},
    {"shift.resume.noConnection", "No se pudo volver a vender. Revisa la conexión e inténtalo de nuevo."},
    {"shift.resume.failed", "No se pudo volver a vender. Inténtalo de nuevo."},
};
const vel::TextTableRegistrar kShiftTextsEsRegistrar("es", kShiftTextsEs);

constexpr vel::TextEntry kShiftTextsFr[] = {
    {"shift.corrupted", "Les données de votre session sont corrompues. Rouvrez votre session."},
    {"shift.resume.closed", "Cette session est déjà clôturée. Ouvrez une nouvelle session."},
    {"shift.resume.noConnection", "Impossible de reprendre la vente. Vérifiez la connexion et réessayez."},
    {"shift.resume.failed", "Impossible de reprendre la vente. Réessayez."},
};
const vel::TextTableRegistrar kShiftTextsFrRegistrar("fr", kShiftTextsFr);

constexpr vel::TextEntry kShiftTextsZh[] = {
    {"shift.corrupted", "班次数据已损坏。请重新开班。"},
    {"shift.resume.closed", "此班次已交班。请重新开班。"},
    {"shift.resume.noConnection", "无法返回销售。请检查网络后重试。"},
    {"shift.resume.failed", "无法返回销售。请重试。"},
};
const vel::TextTableRegistrar kShiftTextsZhRegistrar("zh", kShiftTextsZh);

constexpr vel::TextEntry kShiftTextsDe[] = {
    {"shift.corrupted", "Ihre Schichtdaten sind beschädigt. Bitte öffnen Sie die Schicht erneut."},
    {"shift.resume.closed", "Diese Schicht ist bereits geschlossen. Öffnen Sie eine neue Schicht."},
    {"shift.resume.noConnection", "Zurück zum Verkauf nicht möglich. Prüfen Sie die Verbindung und versuchen Sie es erneut."},
    {"shift.resume.failed", "Zurück zum Verkauf nicht möglich. Versuchen Sie es erneut."},
};
// A further language takes the same pair: a constexpr table with the four keys, then its
// registrar.
const vel::TextTableRegistrar kShiftTextsDeRegistrar("de", kShiftTextsDe);

}  // namespace
