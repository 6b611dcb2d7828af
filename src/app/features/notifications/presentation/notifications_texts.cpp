// Texts of the notification inbox and preferences, read in Arabic on an Arabic screen and
// in English on every other.
#include "core/i18n/text_tables.h"

namespace {

// Code looks texts up by these exact keys: rowsFor in the inbox asks for inbox.attention,
// inbox.calm and inbox.earlier. Renaming a key here means renaming it there too.
constexpr vel::TextEntry kNotificationsTextsEnglish[] = {
    {"inbox.title", "Notifications"},
    {"inbox.markAll", "Mark all read"},
    {"inbox.retry", "Retry"},
    {"inbox.empty", "No notifications yet"},
    {"inbox.attention", "Needs a look"},
    {"inbox.calm", "Nothing needs your attention"},
    {"inbox.earlier", "Earlier"},
    {"Notification Preferences", "Notification Preferences"},
    {"In-App", "In the app"},
    {"Push", "Push messages"},
    {"Telegram is manager-only", "Telegram messages are for managers only"},
    {"notifications.prefs.notSaved", "The change was not saved; the switch is back as it was"},
};

// Holds the same keys as the English table; a key added to one belongs in the other, spelled
// alike.
constexpr vel::TextEntry kNotificationsTextsArabic[] = {
    {"inbox.title", "الإشعارات"},
    {"inbox.markAll", "علّم الكل مقروء"},
    {"inbox.retry", "حاول تاني"},
    {"inbox.empty", "مفيش إشعارات لسه"},
    {"inbox.attention", "محتاج تشوفه"},
    {"inbox.calm", "مفيش حاجة محتاجة انتباهك"},
    {"inbox.earlier", "قبل كده"},
    {"Notification Preferences", "تفضيلات الإشعارات"},
    {"In-App", "جوه التطبيق"},
    {"Push", "إشعارات الجهاز"},
    {"Telegram is manager-only", "رسايل تيليجرام للمديرين بس"},
    {"notifications.prefs.notSaved", "التغيير ماتحفظش؛ الزرار رجع زي ما كان"},
};

// These objects register the tables while the program's static objects are constructed, so no call
// is needed. The arrays have static storage and last as long as the program.
const vel::TextTableRegistrar kNotificationsTextsEnglishTable("en", kNotificationsTextsEnglish);
const vel::TextTableRegistrar kNotificationsTextsArabicTable("ar", kNotificationsTextsArabic);

}  // namespace
