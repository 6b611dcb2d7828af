// Texts of the kitchen screens' LAN card on the devices screen, read in
// English only for an English UI and in Arabic for every other language.
#include "core/i18n/text_tables.h"

namespace {

// Each row pairs a key with its text, and the Arabic table below carries the same keys in the same
// order, so a key added, renamed or removed here needs the same change there. A "{}" marks the
// place of one value, such as the port in lanLink.line.portBusy, and no text here holds more than
// one.
constexpr vel::TextEntry kLanLinkEnglish[] = {
    {"lanLink.title", "Kitchen screens on the LAN"},
    {"lanLink.subtitle", "Kitchen screens on this network take tickets from the till, even offline"},
    {"lanLink.switch", "LAN link"},
    {"lanLink.word.off", "Off"},
    {"lanLink.word.starting", "Starting…"},
    {"lanLink.word.running", "On"},
    {"lanLink.word.portBusy", "Port busy"},
    {"lanLink.word.noStore", "No store"},
    {"lanLink.word.error", "Not working"},
    {"lanLink.line.disabled", "Turn it on to pair a kitchen screen."},
    {"lanLink.line.portBusy", "Port busy: another program uses port {}. Close it, then turn the link off and on."},
    {"lanLink.line.noStore", "No store is signed in on this till."},
    {"lanLink.line.error", "The link couldn't start on this network. Turn it off and on to try again."},
    {"lanLink.line.signedOut", "The link starts with the next sign-in."},
    {"lanLink.codeLabel", "Pairing code"},
    {"lanLink.codeHint", "Type it on the kitchen screen"},
    {"lanLink.rotate", "New code"},
    {"lanLink.address", "Address: {}"},
    {"lanLink.noAddress", "No network address"},
    {"lanLink.screens.none", "No kitchen screen has reached the till yet"},
    {"lanLink.screens.count", "Kitchen screens heard from: {}"},
    {"lanLink.screen.justNow", "heard just now"},
    {"lanLink.screen.minutes", "heard {} min ago"},
    {"lanLink.screen.at", "heard at {}"},
};

// These rows match the English table one for one. A row whose English text has "{}" has it here
// too; it may stand elsewhere in the sentence, but without it the value would have no place in the
// Arabic text.
constexpr vel::TextEntry kLanLinkArabic[] = {
    {"lanLink.title", "شاشات المطبخ على الشبكة"},
    {"lanLink.subtitle", "شاشات المطبخ على نفس الشبكة بتاخد الطلبات من الكاشير حتى من غير نت"},
    {"lanLink.switch", "ربط الشبكة"},
    {"lanLink.word.off", "مقفول"},
    {"lanLink.word.starting", "بيشتغل…"},
    {"lanLink.word.running", "شغّال"},
    {"lanLink.word.portBusy", "المنفذ مشغول"},
    {"lanLink.word.noStore", "مفيش محل"},
    {"lanLink.word.error", "مش شغّال"},
    {"lanLink.line.disabled", "شغّله عشان تربط شاشة مطبخ."},
    {"lanLink.line.portBusy", "المنفذ مشغول: برنامج تاني شغّال على المنفذ {}. اقفله وبعدين اقفل الربط وافتحه تاني."},
    {"lanLink.line.noStore", "مفيش محل مسجّل دخول على الكاشير ده."},
    {"lanLink.line.error", "الربط ماقدرش يشتغل على الشبكة دي. اقفله وافتحه تاني عشان تجرّب تاني."},
    {"lanLink.line.signedOut", "الربط هيشتغل مع تسجيل الدخول الجاي."},
    {"lanLink.codeLabel", "كود الربط"},
    {"lanLink.codeHint", "اكتبه على شاشة المطبخ"},
    {"lanLink.rotate", "كود جديد"},
    {"lanLink.address", "العنوان: {}"},
    {"lanLink.noAddress", "مفيش عنوان على الشبكة"},
    {"lanLink.screens.none", "لسه مفيش شاشة مطبخ وصلت للكاشير"},
    {"lanLink.screens.count", "شاشات المطبخ اللي وصلت: {}"},
    {"lanLink.screen.justNow", "وصلت دلوقتي"},
    {"lanLink.screen.minutes", "وصلت من {} دقيقة"},
    {"lanLink.screen.at", "وصلت الساعة {}"},
};

// Both registrars are namespace-scope objects, so the tables are registered as a side effect of
// construction and nothing in this namespace calls them. The arrays are constexpr and therefore
// hold their rows before any constructor runs at start-up, so a registrar can already read them.
const vel::TextTableRegistrar kLanLinkEnglishTable("en", kLanLinkEnglish);
const vel::TextTableRegistrar kLanLinkArabicTable("ar", kLanLinkArabic);

}  // namespace
