// Texts of the one-tap device tests and of the printed test ticket.
#include "core/i18n/text_tables.h"

namespace {

// Keys here must match the strings in the tester exactly, since nothing checks them at compile
// time. The two scale texts with {kg} are filled from the result's "kg" parameter, so 0.5 reads
// "Weight 0.500 kg". The drawer's "tryOther" parameter has no placeholder in these texts. The role
// keys are put together at run time from "smartPrinter.role." and the role's name, so a search for
// a full role key does not find its use in the test ticket.
constexpr vel::TextEntry kHwTestEnglish[] = {
    {"hwHub.test.printOk", "Test page sent to the printer ✓"},
    {"hwHub.test.printFail", "The test page did not print — open settings for the diagnosis"},
    {"hwHub.tspl.statusHeadOpen", "The cover is open — close it until it clicks"},
    {"hwHub.tspl.statusPaperJam", "A label is jammed — open the cover, remove it, then «Calibrate labels»"},
    {"hwHub.tspl.statusOutOfPaper", "Out of labels — load a new roll, then «Calibrate labels»"},
    {"hwHub.tspl.statusOutOfRibbon", "Out of ribbon — replace it"},
    {"hwHub.tspl.statusPaused", "The printer is paused — press FEED once"},
    {"hwHub.tspl.statusError", "The printer reports an error — turn it off and on"},
    {"hwHub.test.scaleOff", "Enable the scale in settings first"},
    {"hwHub.test.scaleFail", "The scale sent no weight — check the cable and settings"},
    {"hwHub.test.scaleOk", "Weight {kg} kg ✓"},
    {"hwHub.test.scaleUnstable", "Weight {kg} kg, still settling"},
    {"hwHub.test.drawerOk", "Drawer opened ✓ (logged as a no-sale open)"},
    {"hwHub.test.drawerNotOpened", "The drawer did not open"},
    {"hwHub.test.drawerSent", "Signal sent — check the drawer with your eyes"},
    {"hwHub.test.drawerWinDriver", "Pick the Generic / Text driver for this printer in Windows so the drawer opens"},
    {"hwHub.test.drawerFail", "The drawer did not open — check the drawer cable is in the receipt printer"},
    {"hwHub.test.kdsUnknown", "Cannot reach the server — try again shortly"},
    {"hwHub.test.kdsNone", "No kitchen screen in this branch — open the kitchen app on a tablet"},
    {"hwHub.test.kdsOffline", "The kitchen screen is not answering — check the tablet is on and online"},
    {"hwHub.test.kdsOk", "The kitchen screen is up and answering ✓"},
    {"hwHub.test.kdsTicketShown", "The kitchen screen showed the test ticket ✓"},
    {"hwHub.test.kdsTicketNoAck", "Test ticket sent but the kitchen screen didn't confirm — check the tablet and try again"},
    {"smartPrinter.testTitle", "Velmora test print"},
    {"smartPrinter.role.receipt", "Receipt"},
    {"smartPrinter.role.kitchen", "Kitchen"},
    {"smartPrinter.role.label", "Labels"},
    {"smartPrinter.role.bar", "Bar / drinks"},
    {"hwHub.tspl.testTitle", "Label printer test"},
};
// Nothing refers to this object by name: constructing it at start-up is what hands over the table.
// The entries are constexpr with static storage, so they are ready before any dynamic
// initialisation runs and stay valid until the program ends.
const vel::TextTableRegistrar kHwTestEnglishTable("en", kHwTestEnglish);

// Holds the same 29 keys as the English table, so a key added, renamed or removed there needs the
// same change here. Placeholders such as {kg} stay in Latin letters and keep their spelling,
// because they are matched by name and not translated. The order of entries follows the English
// table, which makes a gap easy to spot when comparing them.
constexpr vel::TextEntry kHwTestArabic[] = {
    {"hwHub.test.printOk", "صفحة التجربة اتبعتت للطابعة ✓"},
    {"hwHub.test.printFail", "صفحة التجربة ما اتطبعتش — افتح الإعدادات للتشخيص"},
    {"hwHub.tspl.statusHeadOpen", "الغطا مفتوح — اقفله لحد ما يطقطق"},
    {"hwHub.tspl.statusPaperJam", "في ليبل محشور — افتح الغطا وشيله، وبعدين «معايرة الليبلز»"},
    {"hwHub.tspl.statusOutOfPaper", "الليبلز خلصت — حط رول جديد، وبعدين «معايرة الليبلز»"},
    {"hwHub.tspl.statusOutOfRibbon", "الريبون خلص — غيّره"},
    {"hwHub.tspl.statusPaused", "الطابعة واقفة مؤقتًا — دوس FEED مرة"},
    {"hwHub.tspl.statusError", "الطابعة بتقول في خطأ — اطفيها وشغلها تاني"},
    {"hwHub.test.scaleOff", "شغّل الميزان من الإعدادات الأول"},
    {"hwHub.test.scaleFail", "الميزان ما بعتش وزن — اتأكد من الكابل والإعدادات"},
    {"hwHub.test.scaleOk", "الوزن {kg} كجم ✓"},
    {"hwHub.test.scaleUnstable", "الوزن {kg} كجم، لسه بيتظبط"},
    {"hwHub.test.drawerOk", "الدرج اتفتح ✓ (اتسجل كفتح من غير بيع)"},
    {"hwHub.test.drawerNotOpened", "الدرج ما اتفتحش"},
    {"hwHub.test.drawerSent", "الإشارة اتبعتت — بص على الدرج بعينك"},
    {"hwHub.test.drawerWinDriver", "اختار تعريف Generic / Text للطابعة دي في ويندوز عشان الدرج يفتح"},
    {"hwHub.test.drawerFail", "الدرج ما اتفتحش — اتأكد إن كابل الدرج في طابعة الإيصالات"},
    {"hwHub.test.kdsUnknown", "مش قادرين نوصل للسيرفر — جرّب كمان شوية"},
    {"hwHub.test.kdsNone", "مفيش شاشة مطبخ في الفرع ده — افتح تطبيق المطبخ على تابلت"},
    {"hwHub.test.kdsOffline", "شاشة المطبخ مش بترد — اتأكد إن التابلت شغال وعلى النت"},
    {"hwHub.test.kdsOk", "شاشة المطبخ شغالة وبترد ✓"},
    {"hwHub.test.kdsTicketShown", "شاشة المطبخ عرضت تذكرة التجربة ✓"},
    {"hwHub.test.kdsTicketNoAck", "تذكرة التجربة اتبعتت بس شاشة المطبخ ما أكدتش — بص على التابلت وجرّب تاني"},
    {"smartPrinter.testTitle", "تجربة طباعة فيلمورا"},
    {"smartPrinter.role.receipt", "إيصالات"},
    {"smartPrinter.role.kitchen", "مطبخ"},
    {"smartPrinter.role.label", "ليبلز"},
    {"smartPrinter.role.bar", "بار / مشروبات"},
    {"hwHub.tspl.testTitle", "تجربة طابعة الليبلز"},
};
// Constructed after the English registrar, as objects in one source file are initialised in the
// order of their definitions. The language code is what sets the two tables apart, since their
// keys are the same.
const vel::TextTableRegistrar kHwTestArabicTable("ar", kHwTestArabic);

}  // namespace
