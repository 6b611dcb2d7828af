// Texts of the UI kit (notices, dialogs, sign-out, busy chip, key hints).
#include "core/i18n/text_tables.h"

namespace {

// English texts, looked up by key as strings at run time, so a changed key still builds and only
// shows up on screen. LogoutFlow::run asks for the three "logoutConfirm" keys and
// "settings.logoutBody", and AppNotice asks for the three "notice" keys. The " — " in a notice
// text is more than punctuation: NoticeData::parts splits there, so "notice.network" appears as
// the title "No internet right now" with the detail "check the Wi-Fi and try again".
constexpr vel::TextEntry kEn[] = {
    {"notice.network", "No internet right now — check the Wi-Fi and try again"},
    {"notice.generic", "Something went wrong — try again"},
    {"notice.done", "Done"},
    {"voDialog.back", "Back"},
    {"voDialog.close", "Close"},
    {"voDialog.pickReason", "Pick a reason"},
    {"voDialog.reasonRequired", "Pick a reason first"},
    {"voDialog.noteLabelRequired", "Write the reason"},
    {"voDialog.noteLabelOptional", "Note (optional)"},
    {"voDialog.noteHint", "Details that help the manager understand what happened"},
    {"voDialog.noteRequired", "Write the reason to continue"},
    {"voDialog.reason.customerCancelled", "Customer cancelled"},
    {"voDialog.reason.outOfStock", "Item ran out"},
    {"voDialog.reason.wrongOrder", "Wrong order"},
    {"voDialog.reason.delay", "Delay"},
    {"voDialog.reason.other", "Other reason"},
    {"logoutConfirm.title", "Sign out?"},
    {"logoutConfirm.yes", "Yes, sign out"},
    {"logoutConfirm.no", "No"},
    {"settings.logoutBody", "Orders saved on this device stay until they sync."},
    {"verified_store_tooltip", "Store verified by Velmora"},
    {"loadingOverlay.label", "Please wait…"},
    {"busy.notListed", "Customers can not see this branch now"},
    {"busy.offline", "No internet — working offline"},
    {"busy.heading", "Busy? Add prep time"},
    {"busy.backToNormal", "Back to normal"},
    {"training.stripMessage", "Training mode is on — orders are not sent, counted or printed"},
    {"training.stripOff", "Turn off"},
};

// Holds the same 28 keys as kEn, in the same order; add or rename a key in both tables together.
// AppNotice carries its own Arabic fallbacks for the "notice" keys, used when a lookup gives
// nothing, and its wording for "notice.network" differs from the one here, which tells the two
// apart on screen.
constexpr vel::TextEntry kAr[] = {
    {"notice.network", "النت مش متاح دلوقتي — اتأكد من الواي فاي وجرّب تاني"},
    {"notice.generic", "حصلت مشكلة — جرّب تاني"},
    {"notice.done", "تمام"},
    {"voDialog.back", "رجوع"},
    {"voDialog.close", "إغلاق"},
    {"voDialog.pickReason", "اختار السبب"},
    {"voDialog.reasonRequired", "اختار سبب الأول"},
    {"voDialog.noteLabelRequired", "اكتب السبب"},
    {"voDialog.noteLabelOptional", "ملاحظة (اختياري)"},
    {"voDialog.noteHint", "تفاصيل تساعد المدير يفهم اللي حصل"},
    {"voDialog.noteRequired", "اكتب السبب عشان نكمّل"},
    {"voDialog.reason.customerCancelled", "العميل لغى"},
    {"voDialog.reason.outOfStock", "خلص المنتج"},
    {"voDialog.reason.wrongOrder", "طلب غلط"},
    {"voDialog.reason.delay", "تأخير"},
    {"voDialog.reason.other", "سبب تاني"},
    {"logoutConfirm.title", "تخرج من الحساب؟"},
    {"logoutConfirm.yes", "أيوه، اخرج"},
    {"logoutConfirm.no", "لأ"},
    {"settings.logoutBody", "الطلبات المحفوظة على الجهاز هتفضل لحد ما تتبعت."},
    {"verified_store_tooltip", "متجر موثق من فيلمورا"},
    {"loadingOverlay.label", "لحظة من فضلك…"},
    {"busy.notListed", "العملاء مش شايفين الفرع دلوقتي"},
    {"busy.offline", "مفيش نت — بنكمّل أوفلاين"},
    {"busy.heading", "زحمة؟ زوّد وقت التحضير"},
    {"busy.backToNormal", "رجوع للشغل عادي"},
    {"training.stripMessage", "وضع التدريب شغال — الطلبات مش بتتبعت ولا بتتحسب ولا بتتطبع"},
    {"training.stripOff", "اقفله"},
};

// Nothing outside this file can name these objects; each hands its language code and table over in
// its constructor. If the file goes into a static library, the linker has to be told to keep it,
// because no other code refers to it.
const vel::TextTableRegistrar kEnRegistrar("en", kEn);
const vel::TextTableRegistrar kArRegistrar("ar", kAr);

}  // namespace
