// Arabic texts: the start language; the fullest map.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kTexts[] = {
    // Appearance override (settings screen).
    {"settings.appearance.store", "افتراضي المتجر"},
    {"settings.appearance.light", "فاتح"},
    {"settings.appearance.dark", "كحلي"},
    {"settings.appearance.black", "أسود"},
};

const vel::TextTableRegistrar kRegistrar("ar", kTexts);

}  // namespace
