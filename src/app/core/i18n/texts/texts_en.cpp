// English texts: the fallback of every language; the fullest map after Arabic.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kEnTexts[] = {
    // Titles of the pages still to come.
    {"placeholder.shift", "Shift"},
    {"placeholder.zReport", "Z report"},
    {"placeholder.performance", "My performance"},
    {"placeholder.notificationPrefs", "Notification preferences"},
    {"placeholder.notifications", "Notifications"},
    {"placeholder.scaleSettings", "Scale settings"},
    {"placeholder.deviceInfo", "Device info"},
    {"placeholder.profile", "Profile"},
    {"placeholder.pos", "Point of sale"},
    {"placeholder.devices", "Devices"},
    // Splash and the start-up failure page.
    {"splash.brandName", "Velmora"},
    {"splash.caption", "Point of sale"},
    {"startup.failedTitle", "The till could not start"},
    {"startup.retry", "Try again"},
    // The note beside controls that need the network.
    {"net.needsNet", "Needs internet"},
    // Appearance override (settings screen).
    {"settings.appearance.store", "Store default"},
    {"settings.appearance.light", "Light"},
    {"settings.appearance.dark", "Navy"},
    {"settings.appearance.black", "Black"},
};

const vel::TextTableRegistrar kEnTextsRegistrar("en", kEnTexts);

}  // namespace
