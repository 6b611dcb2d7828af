// Spanish texts: a curated subset; a key missing here is taken from English.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kEsTexts[] = {
    // Titles of the pages still to come.
    {"placeholder.shift", "Turno"},
    {"placeholder.zReport", "Informe Z"},
    {"placeholder.performance", "Mi rendimiento"},
    {"placeholder.notificationPrefs", "Preferencias de notificaciones"},
    {"placeholder.notifications", "Notificaciones"},
    {"placeholder.scaleSettings", "Ajustes de la báscula"},
    {"placeholder.deviceInfo", "Información del dispositivo"},
    {"placeholder.profile", "Perfil"},
    {"placeholder.pos", "Punto de venta"},
    {"placeholder.devices", "Dispositivos"},
    // Splash and the start-up failure page.
    {"splash.brandName", "Velmora"},
    {"splash.caption", "Punto de venta"},
    {"startup.failedTitle", "La caja no pudo iniciarse"},
    {"startup.retry", "Reintentar"},
    // The note beside controls that need the network.
    {"net.needsNet", "Requiere internet"},
    // Appearance override (settings screen).
    {"settings.appearance.store", "Predeterminado de la tienda"},
    {"settings.appearance.light", "Claro"},
    {"settings.appearance.dark", "Azul marino"},
    {"settings.appearance.black", "Negro"},
};

const vel::TextTableRegistrar kEsTextsRegistrar("es", kEsTexts);

}  // namespace
