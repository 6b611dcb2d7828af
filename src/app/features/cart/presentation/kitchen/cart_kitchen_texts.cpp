// The cart's kitchen send and payment start texts.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kCartKitchenTextsEn[] = {
    {"cart.kitchen.tickAtLeastOne", "Tick at least one line 👨‍🍳"},
    {"cart.kitchen.offlineTitle", "Internet needed to send the new lines"},
    {"cart.kitchen.offlineDetail", "The order is saved — tap 👨‍🍳 again once online"},
    {"cart.kitchen.sendAllTitle", "No internet now"},
    {"cart.kitchen.sendAllMessage", "Part of an order can't be sent offline. Send every line once the internet is back?"},
    {"cart.kitchen.sendAllConfirm", "Send all"},
    {"cart.kitchen.sendAllCancel", "Back"},
    {"cart.kitchen.addFailed", "Could not add the lines. Try again."},
    {"cart.kitchen.savedHeld", "Lines saved and held 👨‍🍳"},
    {"cart.kitchen.sentCount", "👨‍🍳 {} sent to the kitchen"},
    {"cart.kitchen.connectionLost", "Connection lost — lines saved"},
    {"cart.kitchen.tapAgainOnline", "Tap 👨‍🍳 again once online"},
    {"cart.kitchen.notReached", "Lines didn't reach the kitchen"},
    {"cart.kitchen.tapAgain", "Tap 👨‍🍳 again"},
    {"cart.kitchen.outcomeUnknown", "Not sure the ticket reached the kitchen"},
    {"cart.kitchen.outcomeUnknownDetail", "Tap 👨‍🍳 again: the same ticket is sent, never a second one"},
    {"cart.kitchen.sendTicked", "Send to kitchen ({})"},
    {"cart.kitchen.tickALine", "Tick a line for the kitchen"},
    {"cart.kitchen.chipA11y", "Send this line to the kitchen"},
};
const vel::TextTableRegistrar kCartKitchenTextsEnRegistrar("en", kCartKitchenTextsEn);

constexpr vel::TextEntry kCartKitchenTextsAr[] = {
    {"cart.kitchen.tickAtLeastOne", "علّم على صنف واحد على الأقل 👨‍🍳"},
    {"cart.kitchen.offlineTitle", "محتاج نت عشان تبعت الإضافات للمطبخ"},
    {"cart.kitchen.offlineDetail", "الطلب محفوظ — دوس 👨‍🍳 تاني أول ما النت يرجع"},
    {"cart.kitchen.sendAllTitle", "مفيش نت دلوقتي"},
    {"cart.kitchen.sendAllMessage", "مش هنقدر نبعت جزء من الطلب من غير نت. نبعت كل الأصناف للمطبخ أول ما النت يرجع؟"},
    {"cart.kitchen.sendAllConfirm", "ابعت الكل"},
    {"cart.kitchen.sendAllCancel", "رجوع"},
    {"cart.kitchen.addFailed", "ماقدرناش نضيف الأصناف للطلب. جرّب تاني."},
    {"cart.kitchen.savedHeld", "الأصناف اتحفظت ومستنية 👨‍🍳"},
    {"cart.kitchen.sentCount", "👨‍🍳 اتبعت للمطبخ {} صنف"},
    {"cart.kitchen.connectionLost", "النت فصل — الأصناف محفوظة"},
    {"cart.kitchen.tapAgainOnline", "دوس 👨‍🍳 تاني أول ما النت يرجع"},
    {"cart.kitchen.notReached", "الأصناف ماوصلتش للمطبخ"},
    {"cart.kitchen.tapAgain", "دوس 👨‍🍳 تاني"},
    {"cart.kitchen.outcomeUnknown", "مش متأكدين إن الطلب وصل المطبخ"},
    {"cart.kitchen.outcomeUnknownDetail", "دوس 👨‍🍳 تاني: هيتبعت نفس الطلب، مش طلب جديد"},
    {"cart.kitchen.sendTicked", "ابعت للمطبخ ({})"},
    {"cart.kitchen.tickALine", "علّم على صنف للمطبخ"},
    {"cart.kitchen.chipA11y", "ابعت الصنف ده للمطبخ"},
};
const vel::TextTableRegistrar kCartKitchenTextsArRegistrar("ar", kCartKitchenTextsAr);

}  // namespace
