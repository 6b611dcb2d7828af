// Arabic texts: the start language; the fullest map.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kArTexts[] = {
    // Titles of the pages still to come.
    {"placeholder.shift", "الوردية"},
    {"placeholder.zReport", "تقرير Z"},
    {"placeholder.performance", "أدائي"},
    {"placeholder.notificationPrefs", "إعدادات الإشعارات"},
    {"placeholder.notifications", "الإشعارات"},
    {"placeholder.scaleSettings", "إعدادات الميزان"},
    {"placeholder.deviceInfo", "معلومات الجهاز"},
    {"placeholder.profile", "الملف الشخصي"},
    {"placeholder.pos", "نقطة البيع"},
    {"placeholder.devices", "الأجهزة"},
    // Splash and the start-up failure page.
    {"splash.brandName", "فيلمورا"},
    {"splash.caption", "نقطة البيع"},
    {"startup.failedTitle", "البرنامج ماقدرش يشتغل"},
    {"startup.retry", "جرّب تاني"},
    // The note beside controls that need the network.
    {"net.needsNet", "محتاج نت"},
    // Appearance override (settings screen).
    {"settings.appearance.store", "افتراضي المتجر"},
    {"settings.appearance.light", "فاتح"},
    {"settings.appearance.dark", "كحلي"},
    {"settings.appearance.black", "أسود"},
};

const vel::TextTableRegistrar kArTextsRegistrar("ar", kArTexts);

}  // namespace
