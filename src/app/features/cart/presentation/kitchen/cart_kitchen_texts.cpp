// The cart's kitchen send and payment start texts.
#include "core/i18n/text_tables.h"

namespace {

// English wording, found by the key strings that the sending code passes to cksText(), so a
// renamed key must change there and in all six tables. The 19 keys stand in the same order in each
// table, which makes a gap easy to spot. A {} takes the caller's one argument: three ticked lines
// turn sendTicked into "Send to kitchen (3)".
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
// Constructing this object hands the table to the text lookup under "en". That happens during
// static initialization, whose order between source files is not fixed, so another file's static
// constructor can't count on these texts.
const vel::TextTableRegistrar kCartKitchenTextsEnRegistrar("en", kCartKitchenTextsEn);

// cksText() asks for Arabic outright when its flag is true. In sentCount the number falls in the
// middle of the sentence, before the noun, which is why each translation places {} itself instead
// of the code joining a number to a phrase.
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
// The unnamed namespace hides the array from other source files, so the registrar is its way out:
// a table without one still compiles, but its texts are not registered.
const vel::TextTableRegistrar kCartKitchenTextsArRegistrar("ar", kCartKitchenTextsAr);

// Several entries appear together as title and detail: offlineTitle with offlineDetail,
// connectionLost with tapAgainOnline, notReached with tapAgain, outcomeUnknown with
// outcomeUnknownDetail. Word each pair so that it reads as one message.
constexpr vel::TextEntry kCartKitchenTextsEs[] = {
    {"cart.kitchen.tickAtLeastOne", "Marca al menos una línea 👨‍🍳"},
    {"cart.kitchen.offlineTitle", "Se necesita internet para enviar las líneas nuevas"},
    {"cart.kitchen.offlineDetail", "El pedido está guardado — toca 👨‍🍳 otra vez cuando haya conexión"},
    {"cart.kitchen.sendAllTitle", "Sin internet ahora"},
    {"cart.kitchen.sendAllMessage", "Parte de un pedido no se puede enviar sin conexión. ¿Enviar todas las líneas cuando vuelva internet?"},
    {"cart.kitchen.sendAllConfirm", "Enviar todo"},
    {"cart.kitchen.sendAllCancel", "Atrás"},
    {"cart.kitchen.addFailed", "No se pudieron añadir las líneas. Inténtalo de nuevo."},
    {"cart.kitchen.savedHeld", "Líneas guardadas y retenidas 👨‍🍳"},
    {"cart.kitchen.sentCount", "👨‍🍳 {} enviadas a cocina"},
    {"cart.kitchen.connectionLost", "Conexión perdida — líneas guardadas"},
    {"cart.kitchen.tapAgainOnline", "Toca 👨‍🍳 otra vez cuando haya conexión"},
    {"cart.kitchen.notReached", "Las líneas no llegaron a cocina"},
    {"cart.kitchen.tapAgain", "Toca 👨‍🍳 otra vez"},
    {"cart.kitchen.outcomeUnknown", "No es seguro que la comanda llegara a cocina"},
    {"cart.kitchen.outcomeUnknownDetail", "Toca 👨‍🍳 otra vez: se envía la misma comanda, nunca una segunda"},
    {"cart.kitchen.sendTicked", "Enviar a cocina ({})"},
    {"cart.kitchen.tickALine", "Marca una línea para cocina"},
    {"cart.kitchen.chipA11y", "Enviar esta línea a cocina"},
};
// The array is constexpr, so it is complete before any registrar's constructor runs, and it lives
// as long as the program does.
const vel::TextTableRegistrar kCartKitchenTextsEsRegistrar("es", kCartKitchenTextsEs);

// There is one text per key whatever the count, hence "envoyée(s)", which fits 1 as well as 4. A
// count of 0 does not reach sentCount, because sendOpenOrder() shows savedHeld then.
constexpr vel::TextEntry kCartKitchenTextsFr[] = {
    {"cart.kitchen.tickAtLeastOne", "Cochez au moins une ligne 👨‍🍳"},
    {"cart.kitchen.offlineTitle", "Internet est nécessaire pour envoyer les nouvelles lignes"},
    {"cart.kitchen.offlineDetail", "La commande est enregistrée — touchez à nouveau 👨‍🍳 une fois en ligne"},
    {"cart.kitchen.sendAllTitle", "Pas d'internet pour le moment"},
    {"cart.kitchen.sendAllMessage", "Une partie d'une commande ne peut pas être envoyée hors ligne. Envoyer toutes les lignes au retour d'internet ?"},
    {"cart.kitchen.sendAllConfirm", "Tout envoyer"},
    {"cart.kitchen.sendAllCancel", "Retour"},
    {"cart.kitchen.addFailed", "Impossible d'ajouter les lignes. Réessayez."},
    {"cart.kitchen.savedHeld", "Lignes enregistrées et retenues 👨‍🍳"},
    {"cart.kitchen.sentCount", "👨‍🍳 {} envoyée(s) en cuisine"},
    {"cart.kitchen.connectionLost", "Connexion perdue — lignes enregistrées"},
    {"cart.kitchen.tapAgainOnline", "Touchez à nouveau 👨‍🍳 une fois en ligne"},
    {"cart.kitchen.notReached", "Les lignes ne sont pas arrivées en cuisine"},
    {"cart.kitchen.tapAgain", "Touchez à nouveau 👨‍🍳"},
    {"cart.kitchen.outcomeUnknown", "Pas sûr que le bon soit arrivé en cuisine"},
    {"cart.kitchen.outcomeUnknownDetail", "Touchez à nouveau 👨‍🍳 : le même bon est envoyé, jamais un second"},
    {"cart.kitchen.sendTicked", "Envoyer en cuisine ({})"},
    {"cart.kitchen.tickALine", "Cochez une ligne pour la cuisine"},
    {"cart.kitchen.chipA11y", "Envoyer cette ligne en cuisine"},
};
// Language code and array are matched by hand here. The arrays share one element type, so the
// compiler accepts a wrong pair; when copying this line, change both arguments.
const vel::TextTableRegistrar kCartKitchenTextsFrRegistrar("fr", kCartKitchenTextsFr);

// The full-width brackets in sendTicked belong to the Chinese wording, but the {} inside them must
// stay plain ASCII braces like in the other tables. The texts are raw non-ASCII literals, so keep
// the file's encoding when editing.
constexpr vel::TextEntry kCartKitchenTextsZh[] = {
    {"cart.kitchen.tickAtLeastOne", "请至少勾选一项 👨‍🍳"},
    {"cart.kitchen.offlineTitle", "需要联网才能发送新增的项目"},
    {"cart.kitchen.offlineDetail", "订单已保存——联网后再点按 👨‍🍳"},
    {"cart.kitchen.sendAllTitle", "当前无网络"},
    {"cart.kitchen.sendAllMessage", "离线时无法只发送订单的一部分。网络恢复后发送全部项目？"},
    {"cart.kitchen.sendAllConfirm", "全部发送"},
    {"cart.kitchen.sendAllCancel", "返回"},
    {"cart.kitchen.addFailed", "无法添加这些项目。请重试。"},
    {"cart.kitchen.savedHeld", "已保存，暂缓送厨 👨‍🍳"},
    {"cart.kitchen.sentCount", "👨‍🍳 已发送 {} 项到厨房"},
    {"cart.kitchen.connectionLost", "连接中断——项目已保存"},
    {"cart.kitchen.tapAgainOnline", "联网后再点按 👨‍🍳"},
    {"cart.kitchen.notReached", "项目未送达厨房"},
    {"cart.kitchen.tapAgain", "再点按 👨‍🍳"},
    {"cart.kitchen.outcomeUnknown", "不确定厨房单是否已送达"},
    {"cart.kitchen.outcomeUnknownDetail", "再点按 👨‍🍳：发送的是同一张厨房单，不会重复"},
    {"cart.kitchen.sendTicked", "发送到厨房（{}）"},
    {"cart.kitchen.tickALine", "勾选要送厨房的项目"},
    {"cart.kitchen.chipA11y", "将此项发送到厨房"},
};
// A further language needs an array with the same keys and a registrar like this one; nothing else
// in this file lists the languages.
const vel::TextTableRegistrar kCartKitchenTextsZhRegistrar("zh", kCartKitchenTextsZh);

// addFailed and notReached are fallbacks, shown when the result carries no message of its own. The
// promise in outcomeUnknownDetail rests on placeNewTicket() leaving the cart as it was sent after
// an unknown outcome, so text and code must change together.
constexpr vel::TextEntry kCartKitchenTextsDe[] = {
    {"cart.kitchen.tickAtLeastOne", "Markieren Sie mindestens eine Zeile 👨‍🍳"},
    {"cart.kitchen.offlineTitle", "Zum Senden der neuen Zeilen ist Internet nötig"},
    {"cart.kitchen.offlineDetail", "Die Bestellung ist gespeichert — tippen Sie erneut auf 👨‍🍳, sobald Sie online sind"},
    {"cart.kitchen.sendAllTitle", "Gerade kein Internet"},
    {"cart.kitchen.sendAllMessage", "Ein Teil einer Bestellung kann offline nicht gesendet werden. Alle Zeilen senden, sobald das Internet zurück ist?"},
    {"cart.kitchen.sendAllConfirm", "Alle senden"},
    {"cart.kitchen.sendAllCancel", "Zurück"},
    {"cart.kitchen.addFailed", "Die Zeilen konnten nicht hinzugefügt werden. Versuchen Sie es erneut."},
    {"cart.kitchen.savedHeld", "Zeilen gespeichert und zurückgehalten 👨‍🍳"},
    {"cart.kitchen.sentCount", "👨‍🍳 {} an die Küche gesendet"},
    {"cart.kitchen.connectionLost", "Verbindung verloren — Zeilen gespeichert"},
    {"cart.kitchen.tapAgainOnline", "Tippen Sie erneut auf 👨‍🍳, sobald Sie online sind"},
    {"cart.kitchen.notReached", "Die Zeilen sind nicht in der Küche angekommen"},
    {"cart.kitchen.tapAgain", "Tippen Sie erneut auf 👨‍🍳"},
    {"cart.kitchen.outcomeUnknown", "Unklar, ob der Bon in der Küche angekommen ist"},
    {"cart.kitchen.outcomeUnknownDetail", "Tippen Sie erneut auf 👨‍🍳: Derselbe Bon wird gesendet, nie ein zweiter"},
    {"cart.kitchen.sendTicked", "An Küche senden ({})"},
    {"cart.kitchen.tickALine", "Markieren Sie eine Zeile für die Küche"},
    {"cart.kitchen.chipA11y", "Diese Zeile an die Küche senden"},
};
// Objects in one source file are constructed from top to bottom, so "en" is registered first and
// "de" last.
const vel::TextTableRegistrar kCartKitchenTextsDeRegistrar("de", kCartKitchenTextsDe);

}  // namespace
