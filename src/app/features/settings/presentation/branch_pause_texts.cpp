// Texts of the pause of online orders (the card and its sheet), read in
// Arabic on an Arabic screen and in English on every other.
#include "core/i18n/text_tables.h"

namespace {

// The keys here and in kBranchPauseArabic are the same, in the same order; a text added or renamed
// in one belongs in the other too, since each table is registered on its own. A {} marks where a
// value goes and carries no name, so only its place tells which value it is: preset.minutes reads
// "{} min · until {}", the minutes first and the end time second.
constexpr vel::TextEntry kBranchPauseEnglish[] = {
    {"branchPause.accepting", "Accepting orders"},
    {"branchPause.pausedUntil", "Orders paused until {}"},
    {"branchPause.on", "Online and app orders are on"},
    {"branchPause.customersSee", "Customers see: «{}»"},
    {"branchPause.backOnItsOwn", "Orders come back on their own at that time"},
    {"branchPause.pause", "Pause orders"},
    {"branchPause.resume", "Resume orders now"},
    {"branchPause.sheet.title", "Pause new orders for how long?"},
    {"branchPause.sheet.line", "Online and app orders stop, then come back on their own."},
    {"branchPause.preset.minutes", "{} min · until {}"},
    {"branchPause.preset.closing", "Until closing ({})"},
    {"branchPause.confirm.pick", "Pick a duration"},
    {"branchPause.confirm.until", "Pause until {}"},
    {"branchPause.back", "Back"},
    {"branchPause.gate.minutes", "Pause online orders for {} min"},
    {"branchPause.gate.closing", "Pause online orders until closing ({})"},
    {"branchPause.notice.paused", "Orders paused until {}"},
    {"branchPause.undo", "Undo"},
    {"branchPause.locked", "Pausing from the POS was turned off by the admin"},
    {"branchPause.error.noInternet", "You need internet to pause orders"},
    {"branchPause.error.pause", "Could not pause orders, try again"},
    {"branchPause.error.resume", "Could not resume orders, try again"},
};

// Each text has as many {} as its English partner, in the same order, even where the sentence is
// built differently. A wording that put the time ahead of the minutes in preset.minutes would
// change what the first {} stands for.
constexpr vel::TextEntry kBranchPauseArabic[] = {
    {"branchPause.accepting", "بنستقبل طلبات"},
    {"branchPause.pausedUntil", "موقفين الطلبات لحد {}"},
    {"branchPause.on", "الأونلاين والتطبيق شغالين عادي"},
    {"branchPause.customersSee", "العملاء شايفين: «{}»"},
    {"branchPause.backOnItsOwn", "هيرجع الاستقبال لوحده في المعاد ده"},
    {"branchPause.pause", "وقّف الاستقبال شوية"},
    {"branchPause.resume", "رجّع الاستقبال دلوقتي"},
    {"branchPause.sheet.title", "نوقف الطلبات الجديدة قد إيه؟"},
    {"branchPause.sheet.line", "الطلبات الأونلاين والتطبيق هتقف، والاستقبال يرجع لوحده في المعاد."},
    {"branchPause.preset.minutes", "{} دقيقة · لحد {}"},
    {"branchPause.preset.closing", "لحد ما نقفل ({})"},
    {"branchPause.confirm.pick", "اختار المدة"},
    {"branchPause.confirm.until", "وقّف لحد {}"},
    {"branchPause.back", "رجوع"},
    {"branchPause.gate.minutes", "إيقاف استقبال الطلبات {} دقيقة"},
    {"branchPause.gate.closing", "إيقاف استقبال الطلبات لحد ما نقفل ({})"},
    {"branchPause.notice.paused", "وقفنا الطلبات لحد {}"},
    {"branchPause.undo", "تراجع"},
    {"branchPause.locked", "وقف الاستقبال من الكاشير اتقفل من الإدارة"},
    {"branchPause.error.noInternet", "محتاج نت عشان توقف الاستقبال"},
    {"branchPause.error.pause", "معرفناش نوقف الاستقبال، جرّب تاني"},
    {"branchPause.error.resume", "معرفناش نرجّع الاستقبال، جرّب تاني"},
};

// Building this object at program start is what registers the table; nothing refers to it by name,
// so removing it as unused would drop the English texts.
const vel::TextTableRegistrar kBranchPauseEnglishTable("en", kBranchPauseEnglish);
// The language code has to go with its own table: both arrays have the same type and length, so
// swapped arguments would still build.
const vel::TextTableRegistrar kBranchPauseArabicTable("ar", kBranchPauseArabic);

}  // namespace
