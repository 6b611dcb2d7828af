// German texts: a curated subset; a key missing here is taken from English.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kDeTexts[] = {
    // Titles of the pages still to come.
    {"placeholder.shift", "Schicht"},
    {"placeholder.zReport", "Z-Bericht"},
    {"placeholder.performance", "Meine Leistung"},
    {"placeholder.notificationPrefs", "Benachrichtigungseinstellungen"},
    {"placeholder.notifications", "Benachrichtigungen"},
    {"placeholder.scaleSettings", "Waageneinstellungen"},
    {"placeholder.deviceInfo", "Geräteinfo"},
    {"placeholder.profile", "Profil"},
    {"placeholder.pos", "Kasse"},
    {"placeholder.devices", "Geräte"},
    // Splash and the start-up failure page.
    {"splash.brandName", "Velmora"},
    {"splash.caption", "Kasse"},
    {"startup.failedTitle", "Die Kasse konnte nicht starten"},
    {"startup.retry", "Erneut versuchen"},
    // The note beside controls that need the network.
    {"net.needsNet", "Internet nötig"},
    // Appearance override (settings screen).
    {"settings.appearance.store", "Standard des Geschäfts"},
    {"settings.appearance.light", "Hell"},
    {"settings.appearance.dark", "Marineblau"},
    {"settings.appearance.black", "Schwarz"},
};

const vel::TextTableRegistrar kDeTextsRegistrar("de", kDeTexts);

}  // namespace
