// The kitchen send's chip labels and placement notices.
#include "core/i18n/text_tables.h"

namespace {

// The Arabic table below carries the same eight keys, so a key added, renamed or dropped here
// needs the same change there. The {} in partSent marks where a value is filled in, and both
// languages hold it exactly once.
constexpr vel::TextEntry kKitchenSendTextsEn[] = {
    {"kitchenSend.label.fresh", "Kitchen"},
    {"kitchenSend.label.held", "Held"},
    {"kitchenSend.label.sent", "Sent ✓"},
    {"kitchenSend.label.counter", "Counter"},
    {"kitchenSend.placed.allSent", "👨‍🍳 Sent to the kitchen"},
    {"kitchenSend.placed.allHeld", "Order saved — held until you tap 👨‍🍳"},
    {"kitchenSend.placed.fireFailed", "Saved but not sent — open it from Orders and tap 👨‍🍳"},
    {"kitchenSend.placed.partSent", "👨‍🍳 {} sent — the rest is held"},
};
// The registrar is a namespace-scope object, so its constructor runs during static initialisation
// with no call from elsewhere. The table is constexpr and therefore already complete by then.
const vel::TextTableRegistrar kKitchenSendTextsEnRegistrar("en", kKitchenSendTextsEn);

constexpr vel::TextEntry kKitchenSendTextsAr[] = {
    {"kitchenSend.label.fresh", "للمطبخ"},
    {"kitchenSend.label.held", "مستني"},
    {"kitchenSend.label.sent", "اتبعت ✓"},
    {"kitchenSend.label.counter", "كاونتر"},
    {"kitchenSend.placed.allSent", "👨‍🍳 اتبعت للمطبخ"},
    {"kitchenSend.placed.allHeld", "الطلب اتحفظ — مستني 👨‍🍳 عشان يروح المطبخ"},
    {"kitchenSend.placed.fireFailed", "الطلب اتحفظ بس ماوصلش للمطبخ — افتحه من الطلبات ودوس 👨‍🍳"},
    {"kitchenSend.placed.partSent", "👨‍🍳 اتبعت للمطبخ {} صنف — الباقي مستني"},
};
const vel::TextTableRegistrar kKitchenSendTextsArRegistrar("ar", kKitchenSendTextsAr);

}  // namespace
