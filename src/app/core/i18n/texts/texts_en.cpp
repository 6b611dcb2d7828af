// English texts: the fallback of every language; the fullest map after Arabic.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kTexts[] = {
    // Appearance override (settings screen).
    {"settings.appearance.store", "Store default"},
    {"settings.appearance.light", "Light"},
    {"settings.appearance.dark", "Navy"},
    {"settings.appearance.black", "Black"},
};

const vel::TextTableRegistrar kRegistrar("en", kTexts);

}  // namespace
