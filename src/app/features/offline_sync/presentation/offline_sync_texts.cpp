// Texts of the offline queue's views: the unsynced strip, the sync status
// button, the sign-out guard's dialogs and the upload's own failure text.
#include "core/i18n/text_tables.h"

namespace {

// Each {} takes the caller's arguments from left to right. offlineSync.notSynced gets a worded
// count, so three waiting operations read "3 operations not synced yet";
// offlineSync.confirmMessage gets that phrase first and the bare number second, ending in "3
// operations will be lost. Type 3 to confirm." Spaces at the ends of a text count: syncingPrefix
// is put before the strip's title and stripOffline after its detail with nothing added between
// them.
constexpr vel::TextEntry kOfflineSyncEnglish[] = {
    {"offlineSync.unreadableAnswer", "The system's answer could not be read"},
    {"offlineSync.notSynced", "{} not synced yet"},
    {"offlineSync.syncingPrefix", "Syncing… "},
    {"offlineSync.stripDetail", "Don't uninstall the app or clear its data until they sync"},
    {"offlineSync.stripOffline", " — offline now, they sync by themselves when it is back"},
    {"offlineSync.syncNow", "Sync now"},
    {"offlineSync.guardMessage",
     "These sales, payments or records exist on this device only. If the app or its data is removed before they "
     "sync, they are lost. Sync first, then sign out."},
    {"offlineSync.guardOffline", "No internet now — connect and sync."},
    {"offlineSync.forceSignOut", "Sign out anyway (owner only)"},
    {"offlineSync.back", "Back"},
    {"offlineSync.confirmTitle", "Confirm sign-out"},
    {"offlineSync.confirmMessage", "If the app or its data is removed before syncing, {} will be lost. Type {} to confirm."},
    {"offlineSync.signOut", "Sign out"},
    {"offlineSync.queueOffline", "No internet — {} wait on this device and sync by themselves"},
    {"offlineSync.queueFailed", "{} refused by the system wait on this device; the offline queue sheet is not in this build yet"},
    {"offlineSync.reviewNotBuilt", "Assigning these orders needs the offline queue review, which is not in this build yet"},
    {"Sync", "Sync"},
    {"Syncing…", "Syncing…"},
    {"Orders need review", "Orders need review"},
    {"session.otherStorePendingShort", "Other store: {}"},
    {"session.otherStorePending", "{} orders queued under another store wait for that store"},
};

// Carries the same keys as the English table, and a new key belongs in both, since callers look up
// one key and choose the language by a flag. The {} places must agree in number and order as well,
// because one argument list serves both languages: here too, confirmMessage takes the count phrase
// before the number to type. The phrase arrives already in its Arabic singular, dual or plural
// form, so the words around it have to fit all of them.
constexpr vel::TextEntry kOfflineSyncArabic[] = {
    {"offlineSync.unreadableAnswer", "مقدرناش نقرا رد السيستم"},
    {"offlineSync.notSynced", "فيه {} لسه ماتزامنتش"},
    {"offlineSync.syncingPrefix", "بنزامن… "},
    {"offlineSync.stripDetail", "ماتمسحش التطبيق ولا بياناته لحد ما تتزامن"},
    {"offlineSync.stripOffline", " — مفيش نت دلوقتي، هتتزامن لوحدها أول ما يرجع"},
    {"offlineSync.syncNow", "زامن دلوقتي"},
    {"offlineSync.guardMessage",
     "دي مبيعات أو مدفوعات أو تسجيلات متسجلة على الجهاز ده بس. لو التطبيق اتمسح أو بياناته اتمسحت قبل ما تتزامن "
     "هتضيع. زامن الأول وبعدين اخرج."},
    {"offlineSync.guardOffline", "مفيش نت دلوقتي — وصّل النت وزامن."},
    {"offlineSync.forceSignOut", "خروج برضه (صاحب المحل بس)"},
    {"offlineSync.back", "رجوع"},
    {"offlineSync.confirmTitle", "تأكيد الخروج"},
    {"offlineSync.confirmMessage", "لو التطبيق أو بياناته اتمسحت قبل المزامنة، {} هتضيع. اكتب الرقم {} للتأكيد."},
    {"offlineSync.signOut", "خروج"},
    {"offlineSync.queueOffline", "مفيش نت — {} مستنية على الجهاز وهتتزامن لوحدها"},
    {"offlineSync.queueFailed", "{} السيستم رفضها ومستنية على الجهاز؛ شاشة طابور الأوفلاين لسه مش في النسخة دي"},
    {"offlineSync.reviewNotBuilt", "نقل الطلبات دي محتاج مراجعة طابور الأوفلاين، ودي لسه مش في النسخة دي"},
    {"Sync", "زامن"},
    {"Syncing…", "بنزامن…"},
    {"Orders need review", "طلبات محتاجة مراجعة"},
    {"session.otherStorePendingShort", "محل تاني: {}"},
    {"session.otherStorePending", "{} طلب متسجلين على محل تاني مستنيين المحل ده"},
};

// Both registrars are namespace-scope objects, so the tables are handed over during static
// initialization, without a call from elsewhere. The tables are constexpr and therefore ready
// before either constructor runs.
const vel::TextTableRegistrar kOfflineSyncEnglishTable("en", kOfflineSyncEnglish);
const vel::TextTableRegistrar kOfflineSyncArabicTable("ar", kOfflineSyncArabic);

}  // namespace
