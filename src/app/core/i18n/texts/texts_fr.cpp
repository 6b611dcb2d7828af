// French texts: a curated subset; a key missing here is taken from English.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kFrTexts[] = {
    // Titles of the pages still to come.
    {"placeholder.shift", "Session"},
    {"placeholder.zReport", "Rapport Z"},
    {"placeholder.performance", "Mes performances"},
    {"placeholder.notificationPrefs", "Préférences de notification"},
    {"placeholder.notifications", "Notifications"},
    {"placeholder.scaleSettings", "Réglages de la balance"},
    {"placeholder.deviceInfo", "Infos de l'appareil"},
    {"placeholder.profile", "Profil"},
    {"placeholder.pos", "Point de vente"},
    {"placeholder.devices", "Appareils"},
    // Splash and the start-up failure page.
    {"splash.brandName", "Velmora"},
    {"splash.caption", "Point de vente"},
    {"startup.failedTitle", "La caisse n'a pas pu démarrer"},
    {"startup.retry", "Réessayer"},
    // The note beside controls that need the network.
    {"net.needsNet", "Internet requis"},
    // Appearance override (settings screen).
    {"settings.appearance.store", "Par défaut du magasin"},
    {"settings.appearance.light", "Clair"},
    {"settings.appearance.dark", "Marine"},
    {"settings.appearance.black", "Noir"},
};

const vel::TextTableRegistrar kFrTextsRegistrar("fr", kFrTexts);

}  // namespace
