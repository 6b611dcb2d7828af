// Texts of the equipment's health lines ("hwHub.detail." and a code), as the
// devices screens show them.
#include "core/i18n/text_tables.h"

namespace {

// Both tables hold the same keys in the same ASCII order, which makes a missing line easy to spot;
// a new code needs an entry in each. Codes that look alike tell the user different things:
// "notAnswering" sends them to the power and the network, "portClosed" says the device is on but
// its print port is not open, and "noAddress" sends them to the settings. In the same way
// "kdsOffline" is about a silent kitchen screen, while "kdsUnknown" says the server itself could
// not be reached.
constexpr vel::TextEntry kDeviceHealthEnglish[] = {
    {"hwHub.detail.btIdle", "Bluetooth — connects when printing"},
    {"hwHub.detail.cover", "The printer cover is open"},
    {"hwHub.detail.customerDisplayNone", "No customer display connected to this device"},
    {"hwHub.detail.drawerNoPrinter", "The drawer opens through the receipt printer — add a printer first"},
    {"hwHub.detail.drawerViaPrinter", "Connected through the receipt printer"},
    {"hwHub.detail.kdsNone", "No kitchen screen in this branch"},
    {"hwHub.detail.kdsOffline", "The kitchen screen is not answering — orders will print for the kitchen"},
    {"hwHub.detail.kdsOnline", "The kitchen screen answered in the last minute"},
    {"hwHub.detail.kdsUnknown", "Cannot reach the server right now"},
    {"hwHub.detail.noAddress", "No printer address — open settings and add it"},
    {"hwHub.detail.noReceiptPrinter", "No receipt printer — the label printer never prints receipts"},
    {"hwHub.detail.notAnswering", "The printer is not answering — check it is on and on the same network"},
    {"hwHub.detail.notChecked", "Not checked yet"},
    {"hwHub.detail.paper", "Paper is out or jammed"},
    {"hwHub.detail.portClosed", "The device is on but the print port is closed"},
    {"hwHub.detail.ready", "Ready to print"},
    {"hwHub.detail.scaleDisconnected", "The scale is not connected — check the cable"},
    {"hwHub.detail.scaleOff", "The scale is not enabled on this device"},
    {"hwHub.detail.scaleReady", "The scale is connected and reading"},
    {"hwHub.detail.scaleSimulator", "Demo scale (simulator)"},
    {"hwHub.detail.scannerLast", "Last scan at {time}"},
    {"hwHub.detail.scannerNever", "No barcode read yet — run a test"},
    {"hwHub.detail.thisDevice", "Connected to velmora · version {version}"},
    {"hwHub.detail.weightLabelOff", "Weight labels are not enabled for this store"},
    {"hwHub.detail.weightLabelOn", "Label starts with {prefixes} · weight {digits} digits"},
    {"hwHub.detail.winError", "Windows reports a printer error"},
    {"hwHub.detail.winMissing", "The printer is not listed in Windows"},
    {"hwHub.detail.winOnly", "This printer works from the PC only"},
};

// The names in braces ({time}, {version}, {prefixes}, {digits}) are spelled exactly as in the
// English table and must stay untranslated, since one caller's values have to fit both languages.
// With prefixes 20 and digits 5, the English line of "weightLabelOn" would read "Label starts with
// 20 · weight 5 digits". The wording is everyday Egyptian Arabic, so new lines should keep that
// tone. The literals hold Arabic letters, so the file has to stay in UTF-8.
constexpr vel::TextEntry kDeviceHealthArabic[] = {
    {"hwHub.detail.btIdle", "بلوتوث — بيتوصل وقت الطباعة"},
    {"hwHub.detail.cover", "غطا الطابعة مفتوح"},
    {"hwHub.detail.customerDisplayNone", "مفيش شاشة عميل متوصلة بالجهاز ده"},
    {"hwHub.detail.drawerNoPrinter", "الدرج بيفتح عن طريق طابعة الإيصالات — ضيف طابعة الأول"},
    {"hwHub.detail.drawerViaPrinter", "متوصل عن طريق طابعة الإيصالات"},
    {"hwHub.detail.kdsNone", "مفيش شاشة مطبخ في الفرع ده"},
    {"hwHub.detail.kdsOffline", "شاشة المطبخ مش بترد — الطلبات هتتطبع للمطبخ"},
    {"hwHub.detail.kdsOnline", "شاشة المطبخ ردت في آخر دقيقة"},
    {"hwHub.detail.kdsUnknown", "مش قادرين نوصل للسيرفر دلوقتي"},
    {"hwHub.detail.noAddress", "مفيش عنوان للطابعة — افتح الإعدادات وضيفه"},
    {"hwHub.detail.noReceiptPrinter", "مفيش طابعة إيصالات — طابعة الملصقات مش بتطبع إيصالات"},
    {"hwHub.detail.notAnswering", "الطابعة مش بترد — اتأكد إنها شغالة وعلى نفس الشبكة"},
    {"hwHub.detail.notChecked", "لسه ما اتفحصتش"},
    {"hwHub.detail.paper", "الورق خلص أو محشور"},
    {"hwHub.detail.portClosed", "الجهاز شغال بس منفذ الطباعة مقفول"},
    {"hwHub.detail.ready", "جاهزة للطباعة"},
    {"hwHub.detail.scaleDisconnected", "الميزان مش متوصل — اتأكد من الكابل"},
    {"hwHub.detail.scaleOff", "الميزان مش مفعّل على الجهاز ده"},
    {"hwHub.detail.scaleReady", "الميزان متوصل وبيقرا"},
    {"hwHub.detail.scaleSimulator", "ميزان تجريبي (محاكي)"},
    {"hwHub.detail.scannerLast", "آخر قراءة الساعة {time}"},
    {"hwHub.detail.scannerNever", "لسه مفيش باركود اتقرا — جرّب اختبار"},
    {"hwHub.detail.thisDevice", "متوصل بفيلمورا · نسخة {version}"},
    {"hwHub.detail.weightLabelOff", "ملصقات الوزن مش مفعّلة للمحل ده"},
    {"hwHub.detail.weightLabelOn", "الملصق بيبدأ بـ {prefixes} · الوزن {digits} أرقام"},
    {"hwHub.detail.winError", "ويندوز بيقول إن في خطأ في الطابعة"},
    {"hwHub.detail.winMissing", "الطابعة مش موجودة في طابعات ويندوز"},
    {"hwHub.detail.winOnly", "الطابعة دي شغالة من الكمبيوتر بس"},
};

// The tables are constexpr and so complete before this object's constructor runs during static
// initialisation. They also live as long as the program.
const vel::TextTableRegistrar kDeviceHealthEnglishTable("en", kDeviceHealthEnglish);
// Nothing outside this file can name the two registrars, so the tables count only if this file is
// linked in. From a static library, a linker may leave out an object file that nothing refers to.
const vel::TextTableRegistrar kDeviceHealthArabicTable("ar", kDeviceHealthArabic);

}  // namespace
