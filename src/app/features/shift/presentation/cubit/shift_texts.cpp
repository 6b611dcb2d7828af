// The shift console state machine's own texts.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kShiftTextsEn[] = {
    {"shift.corrupted", "Your shift session is corrupted. Please re-open your shift."},
    {"shift.resume.closed", "This shift is already closed. Open a new shift."},
    {"shift.resume.noConnection", "Couldn't go back to selling. Check the connection and try again."},
    {"shift.resume.failed", "Couldn't go back to selling. Try again."},
};
const vel::TextTableRegistrar kShiftTextsEnRegistrar("en", kShiftTextsEn);

constexpr vel::TextEntry kShiftTextsAr[] = {
    {"shift.corrupted", "بيانات الوردية اللي على الجهاز باظت. افتح الوردية تاني."},
    {"shift.resume.closed", "الوردية دي اتقفلت خلاص، افتح وردية جديدة."},
    {"shift.resume.noConnection", "معرفناش نرجع للبيع. اتأكد من النت وجرّب تاني."},
    {"shift.resume.failed", "معرفناش نرجع للبيع. جرّب تاني."},
};
const vel::TextTableRegistrar kShiftTextsArRegistrar("ar", kShiftTextsAr);

}  // namespace
