/*
 * Decides which order lines go to the kitchen at once and which are held, and asks the server to
 * send them. planFor() records the ticks before an order is placed; afterPlaced() then matches the
 * new lines to the server's held items and fires the ticked ones. The mode comes from the store or
 * the server, passes through setLocal() and reaches the notifier by recompute(). Line states and
 * ticks are kept by line identity. Requests run in free coroutines that hold what they need, and
 * fires share one KitchenFireKeys.
 */
#include "core/kitchen_send/kitchen_send.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/observability/report_caught.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/text_tables.h"
#include "core/kitchen_send/kitchen_send_notifier.h"
#include "core/kitchen_send/product_routes.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "core/utils/uuid_v4.h"
#include "core/vertical/vertical_gate.h"

namespace {
// The chip labels and placement notices, in every UI language.

constexpr vel::TextEntry kKitchenSendTextsEn[] = {
    {"kitchenSend.label.fresh", "Kitchen"},
    {"kitchenSend.label.held", "Held"},
    {"kitchenSend.label.sent", "Sent ✓"},
    {"kitchenSend.label.counter", "Counter"},
    {"kitchenSend.placed.allSent", "👨‍🍳 Sent to the kitchen"},
    {"kitchenSend.placed.allHeld", "Order saved — held until you tap 👨‍🍳"},
    {"kitchenSend.placed.fireFailed", "Saved but not sent — open it from Orders and tap 👨‍🍳"},
    {"kitchenSend.placed.partSent", "👨‍🍳 {} sent — the rest is held"},
    {"kitchenSend.offline.held", "Saved and held 👨‍🍳 — send it from Orders once online"},
    {"kitchenSend.offline.goes", "👨‍🍳 Goes to the kitchen as soon as the internet is back"},
    {"kitchenSend.mode.saveFailed", "Could not save. Try again."},
    {"kitchenSend.mode.needInternet", "You need internet to change this setting."},
    {"kitchenSend.mode.deliveryOff", "Delivery is off for this branch."},
    {"kitchenSend.mode.kdsOff", "The kitchen screen is off for this branch."},
    {"kitchenSend.mode.locked", "This setting is locked by the company admin."},
    {"kitchenSend.mode.pinRefused", "The manager PIN was refused. Try again."},
    {"kitchenSend.mode.accountRefused", "The signed-in account can't change this. Sign in as the owner or a branch manager."},
    {"kitchenSend.mode.settingUp", "This feature is still being set up. Try again shortly."},
};
// The same 18 keys stand in all six tables (en, ar, es, fr, zh, de), so a new key has to be added
// to each. The "{}" in partSent takes the number of lines sent, which ksAfterPlaced() passes in.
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
    {"kitchenSend.offline.held", "الطلب اتحفظ ومستني 👨‍🍳 — ابعته للمطبخ من الطلبات بعد ما النت يرجع"},
    {"kitchenSend.offline.goes", "👨‍🍳 هيتبعت للمطبخ أول ما النت يرجع"},
    {"kitchenSend.mode.saveFailed", "ماقدرناش نحفظ الإعداد. جرّب تاني."},
    {"kitchenSend.mode.needInternet", "محتاج نت عشان تغيّر الإعداد ده."},
    {"kitchenSend.mode.deliveryOff", "التوصيل مقفول للفرع ده دلوقتي."},
    {"kitchenSend.mode.kdsOff", "شاشة المطبخ مقفولة للفرع ده دلوقتي."},
    {"kitchenSend.mode.locked", "الإعداد ده مقفول من إدارة الشركة."},
    {"kitchenSend.mode.pinRefused", "رمز المدير مش صحيح أو المدير ده مش مسموح له. جرّب تاني."},
    {"kitchenSend.mode.accountRefused", "الحساب المفتوح على الجهاز مش مسموح له يغيّر الإعداد ده. ادخل بحساب المالك أو مدير الفرع."},
    {"kitchenSend.mode.settingUp", "الخاصية دي لسه بتتجهز على السيرفر. جرّب كمان شوية."},
};
const vel::TextTableRegistrar kKitchenSendTextsArRegistrar("ar", kKitchenSendTextsAr);

constexpr vel::TextEntry kKitchenSendSpanish[] = {
    {"kitchenSend.label.fresh", "Cocina"},
    {"kitchenSend.label.held", "En espera"},
    {"kitchenSend.label.sent", "Enviado ✓"},
    {"kitchenSend.label.counter", "Mostrador"},
    {"kitchenSend.placed.allSent", "👨‍🍳 Enviado a cocina"},
    {"kitchenSend.placed.allHeld", "Pedido guardado — en espera hasta que toques 👨‍🍳"},
    {"kitchenSend.placed.fireFailed", "Guardado pero no enviado — ábrelo desde Pedidos y toca 👨‍🍳"},
    {"kitchenSend.placed.partSent", "👨‍🍳 {} enviados — el resto en espera"},
    {"kitchenSend.offline.held", "Guardado y en espera 👨‍🍳 — envíalo desde Pedidos cuando haya conexión"},
    {"kitchenSend.offline.goes", "👨‍🍳 Irá a cocina en cuanto vuelva internet"},
    {"kitchenSend.mode.saveFailed", "No se pudo guardar. Inténtalo de nuevo."},
    {"kitchenSend.mode.needInternet", "Necesitas internet para cambiar este ajuste."},
    {"kitchenSend.mode.deliveryOff", "La entrega está desactivada en esta sucursal."},
    {"kitchenSend.mode.kdsOff", "La pantalla de cocina está desactivada en esta sucursal."},
    {"kitchenSend.mode.locked", "El administrador de la empresa bloqueó este ajuste."},
    {"kitchenSend.mode.pinRefused", "El PIN del gerente fue rechazado. Inténtalo de nuevo."},
    {"kitchenSend.mode.accountRefused", "La cuenta abierta no puede cambiar esto. Entra como propietario o gerente de sucursal."},
    {"kitchenSend.mode.settingUp", "Esta función aún se está preparando. Inténtalo en breve."},
};
const vel::TextTableRegistrar kKitchenSendSpanishTexts("es", kKitchenSendSpanish);

constexpr vel::TextEntry kKitchenSendFrench[] = {
    {"kitchenSend.label.fresh", "Cuisine"},
    {"kitchenSend.label.held", "En attente"},
    {"kitchenSend.label.sent", "Envoyé ✓"},
    {"kitchenSend.label.counter", "Comptoir"},
    {"kitchenSend.placed.allSent", "👨‍🍳 Envoyé en cuisine"},
    {"kitchenSend.placed.allHeld", "Commande enregistrée — en attente jusqu'à ce que vous touchiez 👨‍🍳"},
    {"kitchenSend.placed.fireFailed", "Enregistrée mais non envoyée — ouvrez-la depuis Commandes et touchez 👨‍🍳"},
    {"kitchenSend.placed.partSent", "👨‍🍳 {} envoyés — le reste en attente"},
    {"kitchenSend.offline.held", "Enregistrée et en attente 👨‍🍳 — envoyez-la depuis Commandes une fois en ligne"},
    {"kitchenSend.offline.goes", "👨‍🍳 Part en cuisine dès le retour d'internet"},
    {"kitchenSend.mode.saveFailed", "Enregistrement impossible. Réessayez."},
    {"kitchenSend.mode.needInternet", "Il faut internet pour changer ce réglage."},
    {"kitchenSend.mode.deliveryOff", "La livraison est désactivée pour cette succursale."},
    {"kitchenSend.mode.kdsOff", "L'écran cuisine est désactivé pour cette succursale."},
    {"kitchenSend.mode.locked", "Ce réglage est verrouillé par l'administrateur de l'entreprise."},
    {"kitchenSend.mode.pinRefused", "Le PIN du responsable a été refusé. Réessayez."},
    {"kitchenSend.mode.accountRefused", "Le compte connecté ne peut pas changer ceci. Connectez-vous en tant que propriétaire ou responsable."},
    {"kitchenSend.mode.settingUp", "Cette fonction est encore en préparation. Réessayez bientôt."},
};
const vel::TextTableRegistrar kKitchenSendFrenchTexts("fr", kKitchenSendFrench);

constexpr vel::TextEntry kKitchenSendChinese[] = {
    {"kitchenSend.label.fresh", "厨房"},
    {"kitchenSend.label.held", "暂挂"},
    {"kitchenSend.label.sent", "已发送 ✓"},
    {"kitchenSend.label.counter", "柜台"},
    {"kitchenSend.placed.allSent", "已发送到厨房"},
    {"kitchenSend.placed.allHeld", "订单已保存——暂挂，点厨房按钮后发送"},
    {"kitchenSend.placed.fireFailed", "已保存但未发送——请在订单中打开并点厨房按钮"},
    {"kitchenSend.placed.partSent", "已发送 {} 项到厨房——其余暂挂"},
    {"kitchenSend.offline.held", "已保存并暂挂——联网后请在订单中发送到厨房"},
    {"kitchenSend.offline.goes", "网络恢复后立即发送到厨房"},
    {"kitchenSend.mode.saveFailed", "无法保存，请重试。"},
    {"kitchenSend.mode.needInternet", "需要联网才能更改此设置。"},
    {"kitchenSend.mode.deliveryOff", "本分店的外送已关闭。"},
    {"kitchenSend.mode.kdsOff", "本分店的厨房屏幕已关闭。"},
    {"kitchenSend.mode.locked", "此设置已被公司管理员锁定。"},
    {"kitchenSend.mode.pinRefused", "经理 PIN 被拒绝，请重试。"},
    {"kitchenSend.mode.accountRefused", "当前登录的账户无法更改此设置。请以店主或分店经理身份登录。"},
    {"kitchenSend.mode.settingUp", "此功能仍在设置中，请稍后再试。"},
};
const vel::TextTableRegistrar kKitchenSendChineseTexts("zh", kKitchenSendChinese);

constexpr vel::TextEntry kKitchenSendGerman[] = {
    {"kitchenSend.label.fresh", "Küche"},
    {"kitchenSend.label.held", "Wartet"},
    {"kitchenSend.label.sent", "Gesendet ✓"},
    {"kitchenSend.label.counter", "Theke"},
    {"kitchenSend.placed.allSent", "👨‍🍳 An die Küche gesendet"},
    {"kitchenSend.placed.allHeld", "Bestellung gespeichert — wartet, bis Sie 👨‍🍳 tippen"},
    {"kitchenSend.placed.fireFailed", "Gespeichert, nicht gesendet — öffnen Sie sie unter Bestellungen und tippen Sie 👨‍🍳"},
    {"kitchenSend.placed.partSent", "👨‍🍳 {} gesendet — der Rest wartet"},
    {"kitchenSend.offline.held", "Gespeichert, wartet 👨‍🍳 — senden Sie sie unter Bestellungen, sobald Sie online sind"},
    {"kitchenSend.offline.goes", "👨‍🍳 Geht an die Küche, sobald das Internet wieder da ist"},
    {"kitchenSend.mode.saveFailed", "Speichern fehlgeschlagen. Bitte erneut versuchen."},
    {"kitchenSend.mode.needInternet", "Zum Ändern dieser Einstellung wird Internet benötigt."},
    {"kitchenSend.mode.deliveryOff", "Lieferung ist für diese Filiale aus."},
    {"kitchenSend.mode.kdsOff", "Der Küchenbildschirm ist für diese Filiale aus."},
    {"kitchenSend.mode.locked", "Diese Einstellung ist vom Firmenadmin gesperrt."},
    {"kitchenSend.mode.pinRefused", "Die Manager-PIN wurde abgelehnt. Bitte erneut versuchen."},
    {"kitchenSend.mode.accountRefused", "Das angemeldete Konto darf das nicht ändern. Melden Sie sich als Inhaber oder Filialleiter an."},
    {"kitchenSend.mode.settingUp", "Diese Funktion wird noch eingerichtet. Bitte gleich erneut versuchen."},
};
const vel::TextTableRegistrar kKitchenSendGermanTexts("de", kKitchenSendGerman);
}  // namespace
#include "core/i18n/app_i18n.h"
#include "core/i18n/time_text.h"

namespace vel {

namespace {

using KsJson = nlohmann::ordered_json;

// A value that cannot be read as text comes out empty, so a missing field simply fails the
// comparisons made with it.
QString ksText(const KsJson& v) { return coerceString(v).value_or(QString()); }

// Chips and notices are only ever shown, so they follow the UI language.
QString ksText(bool arabic, const char* key, const QStringList& args = {})
{
  return translateOnScreen(arabic, QString::fromLatin1(key), args);
}

// Token and branch are read anew for each request, and their headers are left out when empty. The
// idempotency key is passed for adding lines and firing, where a repeat must not take effect
// twice.
HttpHeaders ksOptions(const HttpHelper& http, const CacheHelper& prefs, const std::optional<QString>& idempotencyKey)
{
  HttpHeaders h;
  const QString token = http.token();
  if (!token.isEmpty()) h.set("Authorization", "Bearer " + token.toUtf8());
  h.set("Accept", "application/json");
  h.set("Content-Type", "application/json");
  if (const auto branch = prefs.getDataString(QStringLiteral("branchId")); branch && !branch->isEmpty())
    h.set("X-Branch-Id", branch->toUtf8());
  if (idempotencyKey) h.set("Idempotency-Key", idempotencyKey->toUtf8());
  return h;
}

// Looks for an object under two names in turn and passes over a value of another kind: with
// "order" null and "data" an object, the second is returned. The result is a copy and outlives the
// response.
std::optional<KsJson> ksObject(const KsJson& body, const char* first, const char* second)
{
  if (!body.is_object()) return std::nullopt;
  if (body.contains(first) && body[first].is_object()) return body[first];
  if (body.contains(second) && body[second].is_object()) return body[second];
  return std::nullopt;
}

}  // namespace

// Without capabilities the mode rests on the stored setting and the vertical gate. Missing routes
// are replaced by an empty set, so stateOf() can use them without a null check.
KitchenSend::KitchenSend(HttpHelper& http, CacheHelper& prefs, StoreCapabilities* caps,
                         std::shared_ptr<ProductKitchenRoutes> routes, QObject* parent)
    : QObject(parent),
      http_(http),
      prefs_(prefs),
      caps_(caps),
      routes_(routes ? std::move(routes) : std::make_shared<ProductKitchenRoutes>())
{
  // The mode in force follows the capabilities it was given.
  if (caps) connect(caps, &StoreCapabilities::capsChanged, this, [this] { recompute(); });
}

KitchenSend::~KitchenSend() = default;

// Returns a reference that setLocal() also writes through. The store is read once, on first use,
// and a text other than "manual" means automatic.
bool& KitchenSend::stored()
{
  if (!loaded_) {
    // Set before the read, so a store that throws is not asked again and the mode stays automatic
    // until setLocal() changes it.
    loaded_ = true;
    try {
      storedManual_ = prefs_.getDataString(kModeKey) == QStringLiteral("manual");
    } catch (...) {
      storedManual_ = false;
    }
  }
  return storedManual_;
}

// A notifier not made yet reads its mode when first asked.
void KitchenSend::recompute()
{
  if (notifier_) notifier_->setManual(isManual());
}

// The stored setting takes effect only while the kitchen screen is enabled (when capabilities are
// given) and the vertical gate has a kitchen. The stored value itself is not touched, so it comes
// back into force when they do.
bool KitchenSend::inForce(bool ownSettingOn) const {
  if (!ownSettingOn) return false;
  if (caps_ && !caps_->kdsEnabled()) return false;
  try {
    return VerticalGate::kitchenEnabled(prefs_);
  } catch (...) {
    // A gate that cannot be read does not switch the mode off; the setting and the capabilities
    // have already agreed by here.
    return true;
  }
}

bool KitchenSend::followsCapabilities() const { return caps_ != nullptr; }

KitchenSendNotifier& KitchenSend::notifier()
{
  if (!notifier_) {
    notifier_ = std::make_unique<KitchenSendNotifier>();
    // Given its mode before it is handed out, so the first reader does not see a default.
    notifier_->setManual(isManual());
  }
  return *notifier_;
}

// The choice as saved. isManual() is that choice after inForce(): with the kitchen screen off,
// this can be true while isManual() is false.
bool KitchenSend::storedManual() { return stored(); }

bool KitchenSend::isManual() { return inForce(stored()); }

// Memory and notifier change first and the store last, so a failed write is reported while the
// mode still holds for this run.
void KitchenSend::setLocal(bool manual)
{
  // Going through stored() also marks the setting as loaded; otherwise a later first read would
  // bring back the old value.
  stored() = manual;
  recompute();
  try {
    prefs_.putString(kModeKey, manual ? QStringLiteral("manual") : QStringLiteral("auto"));
  } catch (...) {
    reportCaught(u"kitchen send mode write");
  }
}

void KitchenSend::applyPayload(const KsJson& body)
{
  // Capabilities come first, so the mode applied below is judged by the new ones.
  if (caps_) caps_->applyFrom(body);
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return;
  // value() returns a temporary, and binding it to a const reference keeps it alive to the end of
  // the function.
  const KsJson& mode = body["data"].value("kitchen_send_mode", KsJson());
  if (!mode.is_string()) return;
  const std::string m = mode.get<std::string>();
  // A missing or unknown mode changes nothing; it is not taken as "auto".
  if (m == "manual") setLocal(true);
  else if (m == "auto") setLocal(false);
}

namespace {

// The first rule that matches a refused mode change words it.
KitchenModeResult ksModeRefusal(const TransportError& e, bool arabic, bool pinGiven,
                                const KitchenApproverCheck& approverMissing)
{
  const auto said = [arabic](const char* key) { return KitchenModeResult{ksText(arabic, key), false}; };
  // No response at all is told as missing internet. From here on there is a status and perhaps a
  // body.
  if (!e.response) return said("kitchenSend.mode.needInternet");
  const int status = e.response->status;
  const KsJson& body = e.body();
  const QString code = StoreCapabilities::codeOf(body).value_or(QString());
  // The codes are tested before the bare status, so a 403 with "capability_locked" says the
  // setting is locked and does not blame the account.
  if (code == u"delivery_disabled") return said("kitchenSend.mode.deliveryOff");
  if (code == u"kds_disabled") return said("kitchenSend.mode.kdsOff");
  if (code == u"capability_locked") return said("kitchenSend.mode.locked");
  const bool object = body.is_object();
  // A 403 that asks for a manager returns no text but the flag, and the caller can come back with
  // a PIN. Once a PIN was given this rule is skipped, which keeps the same question from coming
  // round again.
  if (status == 403 && !pinGiven && object && body.value("manager_approval", KsJson()) == KsJson(true))
    return KitchenModeResult{std::nullopt, true};
  const QString message = object ? ksText(body.value("message", KsJson())).trimmed() : QString();
  const QString bodyCode = object ? ksText(body.value("code", KsJson())) : QString();
  // The caller's own check goes before the PIN rules and may word the refusal itself; if it
  // returns nothing, the rules below go on.
  if (pinGiven && approverMissing)
    if (std::optional<QString> missing = approverMissing(body, arabic)) return KitchenModeResult{std::move(missing), false};
  // 422 and 429 count as a refused PIN only when one was sent; without a PIN a 422 falls through
  // to the last line. The server's own message is preferred to the general text.
  if (pinGiven && (bodyCode == u"invalid_supervisor_pin" || bodyCode == u"supervisor_pin_locked" ||
                   bodyCode == u"approver_not_authorized" || status == 422 || status == 429))
    return message.isEmpty() ? said("kitchenSend.mode.pinRefused") : KitchenModeResult{message, false};
  if (status == 403) return said("kitchenSend.mode.accountRefused");
  if (status == 503) return said("kitchenSend.mode.settingUp");
  return message.isEmpty() ? said("kitchenSend.mode.saveFailed") : KitchenModeResult{message, false};
}

}  // namespace

// Asks the server first and changes the local mode only when it agrees, so a refused or unanswered
// change leaves the mode as it was. Success is the default result, with no text and no flag.
QCoro::Task<KitchenModeResult> KitchenSend::setManual(bool manual, bool arabic, std::optional<QString> approverId,
                                                      std::optional<QString> supervisorPin,
                                                      KitchenApproverCheck approverMissing)
{
  QPointer<KitchenSend> self(this);
  // An empty PIN counts as none, and then the approver's id is not sent either.
  const bool pinGiven = supervisorPin && !supervisorPin->isEmpty();
  KsJson body = KsJson::object();
  body["kitchen_send_mode"] = manual ? "manual" : "auto";
  if (pinGiven) {
    body["approver_id"] = approverId.value_or(QString()).toStdString();
    body["supervisor_pin"] = supervisorPin->toStdString();
  }
  HttpHelper& http = http_;
  HttpHeaders headers = ksOptions(http_, prefs_, std::nullopt);
  try {
    const QString path = QStringLiteral("/store/kitchen-send/settings");
    const HttpResult r = co_await http.client().put(path, std::move(body), std::move(headers));
    if (r) {
      // The object may be gone by the time the answer lands; the change has still succeeded on the
      // server and is returned as such.
      if (self) {
        self->applyPayload(r.data());
        // Comes after the payload, so the mode just accepted stands even if the answer leaves it
        // out.
        self->setLocal(manual);
      }
      co_return KitchenModeResult{};
    }
    co_return ksModeRefusal(r.error(), arabic, pinGiven, approverMissing);
  } catch (...) {
    reportCaught(u"kitchen send mode change");
  }
  co_return KitchenModeResult{ksText(arabic, "kitchenSend.mode.saveFailed"), false};
}

// Order "7" with ids a and b gives "7", "a" and "b" on lines of their own. The order of the ids
// counts: b, a is another request.
QString KitchenFireKeys::signatureOf(const QString& orderId, const QStringList& ids)
{
  return orderId + QLatin1Char('\n') + ids.join(QLatin1Char('\n'));
}

// Repeating the same request gives the same key, by which the server can tell a retry from a
// second fire. A single request is remembered: firing a, b and then a alone makes a new key, and
// a, b after that gets another new one.
QString KitchenFireKeys::keyFor(const QString& orderId, const QStringList& ids)
{
  const QString signature = signatureOf(orderId, ids);
  if (key_.isEmpty() || signature != signature_) {
    signature_ = signature;
    key_ = generateUuidV4();
  }
  return key_;
}

void KitchenFireKeys::answered(const QString& orderId, const QStringList& ids)
{
  // An answer to an earlier request must not wipe the key of the one asked for since.
  if (signatureOf(orderId, ids) != signature_) return;
  signature_.clear();
  key_.clear();
}

// Fetches the settings at most once per kRefreshGapMs unless forced. An error answer leaves mode
// and capabilities untouched.
QCoro::Task<void> KitchenSend::refresh(bool force)
{
  // The answer may land after the kitchen send is gone.
  QPointer<KitchenSend> self(this);
  const QDateTime now = Clock::now();
  if (!force && lastRefreshAt_ && lastRefreshAt_->msecsTo(now) < kRefreshGapMs) co_return;
  // Noted before the request goes out, so calls made while it is under way, or soon after it
  // failed, are held back too.
  lastRefreshAt_ = now;
  try {
    const QString path = QStringLiteral("/store/kitchen-send/settings");
    auto r = co_await http_.client().get(path, {}, ksOptions(http_, prefs_, std::nullopt));
    if (r && self) self->applyPayload(r.data());
  } catch (...) {
    reportCaught(u"kitchen send settings refresh");
  }
}

// A line not yet on the server is fresh, or counter when its product is known to skip the kitchen;
// an unknown route counts as fresh.
KitchenLineState KitchenSend::stateOf(const KitchenLineRef& line)
{
  if (!line.isServerLine)
    return routes_->isCounter(line.productId).value_or(false) ? KitchenLineState::counter : KitchenLineState::fresh;
  const auto it = server_.constFind(line.identity);
  // A server line that was not remembered counts as sent, so it is not offered for sending a
  // second time.
  const KitchenLineState s = it == server_.cend() ? KitchenLineState::sent : it->state;
  // Held has a meaning only in manual mode. Unless the notifier and the mode in force both say
  // manual, the line shows as sent and drops out of the pending ones.
  if (s == KitchenLineState::held && !(notifier().manual() && isManual())) return KitchenLineState::sent;
  return s;
}

// A pending line counts as ticked until someone unticks it. For sent and counter lines a stored
// tick is ignored.
bool KitchenSend::isTicked(const KitchenLineRef& line)
{
  const KitchenLineState s = stateOf(line);
  if (s != KitchenLineState::fresh && s != KitchenLineState::held) return false;
  return ticks_.value(line.identity, true);
}

void KitchenSend::setTicked(quint64 identity, bool ticked)
{
  // Stored before the notifier is bumped, so whoever reads the ticks in response gets the new
  // value.
  ticks_.insert(identity, ticked);
  notifier().bumpTicks();
}

bool KitchenSend::isPending(const KitchenLineRef& line)
{
  const KitchenLineState s = stateOf(line);
  return s == KitchenLineState::fresh || s == KitchenLineState::held;
}

// Leaves out a line only in manual mode, and only when it is pending and unticked. Sent and
// counter lines print in either mode.
bool KitchenSend::printsOnKitchenTicket(const KitchenLineRef& line)
{
  return !(isManual() && isPending(line) && !isTicked(line));
}

int KitchenSend::pendingCount(const std::vector<KitchenLineRef>& lines)
{
  int n = 0;
  for (const auto& l : lines) n += isPending(l) ? 1 : 0;
  return n;
}

int KitchenSend::tickedCount(const std::vector<KitchenLineRef>& lines)
{
  int n = 0;
  for (const auto& l : lines) n += isTicked(l) ? 1 : 0;
  return n;
}

// A missing or unknown state is read as sent, so an unfamiliar item is not fired again. An empty
// optional equals none of the texts.
KitchenLineState KitchenSend::lineStateFromJson(const std::optional<QString>& state)
{
  if (state == u"held") return KitchenLineState::held;
  if (state == u"counter") return KitchenLineState::counter;
  return KitchenLineState::sent;
}

// Replaces whatever was kept for this line, so a call has to carry time, state and id together;
// one left out is forgotten.
void KitchenSend::rememberServerLine(quint64 identity, const std::optional<QString>& sentAt,
                                     const std::optional<QString>& state, const std::optional<QString>& serverItemId)
{
  ServerLine s;
  s.id = serverItemId;
  s.state = lineStateFromJson(state);
  if (sentAt) {
    const QDateTime t = QDateTime::fromString(*sentAt, Qt::ISODateWithMs);
    // A time that does not parse is left unset, and the label then goes without one. A valid one
    // is kept in local time for display.
    if (t.isValid()) s.sentAt = t.toLocalTime();
  }
  server_.insert(identity, s);
}

// Nothing both for an unknown line and for one whose time is not known.
std::optional<QDateTime> KitchenSend::sentAt(quint64 identity)
{
  const auto it = server_.constFind(identity);
  return it == server_.cend() ? std::nullopt : it->sentAt;
}

std::optional<QString> KitchenSend::serverIdOf(quint64 identity)
{
  const auto it = server_.constFind(identity);
  return it == server_.cend() ? std::nullopt : it->id;
}

// Only a sent line shows its time, as in "Sent ✓ 14:05"; a time passed with another state is
// ignored.
QString KitchenSend::labelFor(KitchenLineState state, bool arabic, const std::optional<QDateTime>& sentAt)
{
  const char* key = "kitchenSend.label.sent";
  switch (state) {
    case KitchenLineState::fresh: key = "kitchenSend.label.fresh"; break;
    case KitchenLineState::held: key = "kitchenSend.label.held"; break;
    case KitchenLineState::counter: key = "kitchenSend.label.counter"; break;
    case KitchenLineState::sent: break;
  }
  QString label = ksText(arabic, key);
  if (state == KitchenLineState::sent && sentAt)
    label += QLatin1Char(' ') + localTimeText(*sentAt, QStringLiteral("HH:mm"));
  return label;
}

// False also when there are no fresh lines. One unticked line is enough for decorateOffline() to
// hold the whole order.
bool KitchenFirePlan::anyFreshUnticked() const
{
  for (const auto& e : freshEntries)
    if (!e.ticked) return true;
  return false;
}

int KitchenFirePlan::tickedFresh() const
{
  int n = 0;
  for (const auto& e : freshEntries) n += e.ticked ? 1 : 0;
  return n;
}

// Takes down the ticks before the order is placed. It has to be made that early because the ids
// known now are what later tells old items from those the order creates. Nothing when manual mode
// is not in force.
std::optional<KitchenFirePlan> KitchenSend::planFor(const std::vector<KitchenLineRef>& lines)
{
  if (!(notifier().manual() && isManual())) return std::nullopt;
  KitchenFirePlan plan;
  for (const auto& l : lines) {
    const KitchenLineState s = stateOf(l);
    const auto srv = server_.constFind(l.identity);
    const std::optional<QString> id = srv == server_.cend() ? std::nullopt : srv->id;
    if (l.isServerLine && id) plan.knownServerIds.append(*id);
    // Unticked lines are recorded too: matchFreshIds() needs them to claim their own items.
    if (s == KitchenLineState::fresh) plan.freshEntries.push_back({l.productId, ticks_.value(l.identity, true)});
    // A held line without a server id cannot be named in a fire request and is left out.
    if (s == KitchenLineState::held && ticks_.value(l.identity, true) && id) plan.heldTicked.append(*id);
  }
  return plan;
}

// Pairs fresh lines with the server's new held items by product, in order, and returns the ids to
// fire after those of the ticked held lines. With lines p1 ticked, p1 unticked, p2 ticked and
// items 11 (p1), 12 (p1), 13 (p2), the second line claims 12 without adding it, and the result is
// 11, 13.
QStringList KitchenSend::matchFreshIds(const std::optional<KsJson>& order, const KitchenFirePlan& plan)
{
  QStringList out = plan.heldTicked;
  if (!order || !order->is_object() || !order->contains("items") || !(*order)["items"].is_array()) return out;
  std::vector<const KsJson*> candidates;
  for (const auto& item : (*order)["items"]) {
    if (!item.is_object()) continue;
    if (ksText(item.value("kitchen_state", KsJson())) != u"held") continue;
    // Items known before placing are not candidates; a line held earlier with the same product
    // would otherwise be taken for a new one.
    if (plan.knownServerIds.contains(ksText(item.value("id", KsJson())))) continue;
    // Points into the caller's order, which is not changed while the candidates are in use.
    candidates.push_back(&item);
  }
  std::vector<bool> claimed(candidates.size(), false);
  for (const auto& entry : plan.freshEntries) {
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (claimed[i] || ksText(candidates[i]->value("product_id", KsJson())) != entry.productId) continue;
      // Claimed before the tick is looked at, so an unticked line uses up its item and a later
      // line of the same product cannot fire it.
      claimed[i] = true;
      const QString id = ksText(candidates[i]->value("id", KsJson()));
      if (entry.ticked && !id.isEmpty()) out.append(id);
      // One item per line, even when more of the same product are free.
      break;
    }
  }
  return out;
}

namespace {

QCoro::Task<KitchenAddResult> ksAddHeldLines(HttpHelper& http, CacheHelper& prefs, QString orderId, KsJson items,
                                             QString idempotencyKey)
{
  KitchenAddResult out;
  const auto path = ApiPath::join(QStringLiteral("/store/order"), {orderId, QStringLiteral("items")});
  // An order id that cannot be made into a path ends here as not ok, without a request.
  if (!path) co_return out;
  // The lines are added as held; sending them to the kitchen is a separate request.
  KsJson body = {{"items", std::move(items)}, {"hold_kitchen", true}};
  HttpRequestOptions req;
  req.method = "PATCH";
  req.path = *path;
  req.headers = ksOptions(http, prefs, idempotencyKey);
  req.body = std::move(body);
  auto r = co_await http.client().send(std::move(req));
  if (r) {
    out.ok = true;
    // The add has succeeded even when the answer carries no order, so ok does not depend on it.
    out.order = ksObject(r.data(), "order", "data");
    co_return out;
  }
  const TransportError& e = r.error();
  // Kept apart from a refusal: without an answer the lines may or may not have been added, and a
  // repeat should carry the same idempotency key.
  out.noResponse = !e.response.has_value();
  if (e.response && e.body().is_object()) {
    const QString m = ksText(e.body().value("message", KsJson())).trimmed();
    if (!m.isEmpty()) out.message = m;
  }
  co_return out;
}

// Holds the keys by shared pointer, so the answer can still be recorded after the KitchenSend that
// started the fire is gone.
QCoro::Task<KitchenFireResult> ksFire(HttpHelper& http, CacheHelper& prefs, std::shared_ptr<KitchenFireKeys> keys,
                                      QString orderId, QStringList ids)
{
  KitchenFireResult out;
  // An empty list is a success with a code of its own, and no request is made.
  if (ids.isEmpty()) {
    out.ok = true;
    out.code = QStringLiteral("nothing_to_fire");
    co_return out;
  }
  const auto path = ApiPath::join(QStringLiteral("/store/order"), {orderId, QStringLiteral("kitchen"), QStringLiteral("fire")});
  if (!path) co_return out;
  KsJson list = KsJson::array();
  for (const auto& id : ids) list.push_back(id.toStdString());
  KsJson body = {{"order_item_ids", list}};
  // Taken before the request and returned in the result, so the caller learns the key whether or
  // not an answer came.
  out.key = keys->keyFor(orderId, ids);
  auto r = co_await http.client().post(*path, std::move(body), ksOptions(http, prefs, *out.key));
  // Only a fire that met no answer may have fired unseen: it keeps its key.
  if (r || r.error().response) keys->answered(orderId, ids);
  if (r) {
    const KsJson& d = r.data();
    // Ok follows from the status alone; a body without ids or order just leaves those fields
    // empty.
    out.ok = true;
    if (d.is_object()) {
      if (d.contains("fired_item_ids") && d["fired_item_ids"].is_array())
        for (const auto& id : d["fired_item_ids"]) out.firedIds.append(ksText(id));
      if (d.contains("data") && d["data"].is_object()) out.order = d["data"];
      out.code = coerceString(d.value("code", KsJson()));
    }
    co_return out;
  }
  const TransportError& e = r.error();
  // Marks a fire that got no answer. Its key is still remembered, so the same ids fired again go
  // out under it.
  out.offline = !e.response.has_value();
  if (e.response && e.body().is_object()) {
    out.code = coerceString(e.body().value("code", KsJson()));
    out.message = coerceString(e.body().value("message", KsJson()));
  }
  co_return out;
}

// Looks under "data" first, the other way round from ksAddHeldLines(). Any failure gives nothing,
// and matchFreshIds() then has only the held ids of the plan.
QCoro::Task<std::optional<KsJson>> ksFetchOrder(HttpHelper& http, CacheHelper& prefs, QString orderId)
{
  const auto path = ApiPath::join(QStringLiteral("/store/order"), {orderId});
  if (!path) co_return std::nullopt;
  auto r = co_await http.client().get(*path, {}, ksOptions(http, prefs, std::nullopt));
  if (!r) co_return std::nullopt;
  co_return ksObject(r.data(), "data", "order");
}

// Finishes an order that has been placed and words the notice. With fresh lines all ticked there
// is nothing left to fire, with none ticked all of them wait, and with a mix the ticked ones are
// matched and fired here. The text stays empty where there is nothing certain to say.
QCoro::Task<KitchenSend::AfterPlaced> ksAfterPlaced(HttpHelper& http, CacheHelper& prefs,
                                                    std::shared_ptr<KitchenFireKeys> keys, QString orderId,
                                                    KitchenFirePlan plan, std::optional<KsJson> placed, bool arabic)
{
  KitchenSend::AfterPlaced out;
  if (placed && placed->is_object()) out.order = std::move(placed);
  // An order without fresh lines gets no notice, and held lines ticked in the plan are not fired
  // here.
  if (plan.freshEntries.empty()) co_return out;
  if (!plan.anyFreshUnticked()) {
    out.text = ksText(arabic, "kitchenSend.placed.allSent");
    co_return out;
  }
  if (orderId.isEmpty()) co_return out;
  // Tested before the fetch, so an order that is wholly held costs no further request.
  if (plan.tickedFresh() == 0) {
    out.text = ksText(arabic, "kitchenSend.placed.allHeld");
    co_return out;
  }
  // The order from the placing answer is used when there is one; the fetch is for an answer that
  // brought none.
  if (!out.order) out.order = co_await ksFetchOrder(http, prefs, orderId);
  const QStringList ids = KitchenSend::matchFreshIds(out.order, plan);
  // No item could be matched, so nothing is fired and neither success nor failure is claimed.
  if (ids.isEmpty()) co_return out;
  const KitchenFireResult fired = co_await ksFire(http, prefs, std::move(keys), orderId, ids);
  if (!fired.ok) {
    out.text = ksText(arabic, "kitchenSend.placed.fireFailed");
    co_return out;
  }
  // The order returned by the fire is newer than the one matched against, so it takes its place.
  if (fired.order) out.order = fired.order;
  // Counts what the server says it fired and not what was asked for: three ids sent and two
  // confirmed read as 2.
  const QString n = QString::number(fired.firedIds.size());
  out.text = ksText(arabic, "kitchenSend.placed.partSent", {n});
  co_return out;
}

}  // namespace

// The requests hold the helper and the store, not the kitchen send, which
// may go before the answer lands.
QCoro::Task<KitchenAddResult> KitchenSend::addHeldLines(QString orderId, KsJson items, QString idempotencyKey)
{
  return ksAddHeldLines(http_, prefs_, std::move(orderId), std::move(items), std::move(idempotencyKey));
}

QCoro::Task<KitchenFireResult> KitchenSend::fire(QString orderId, QStringList ids)
{
  // Uses the same keys as afterPlaced(). When the fire made there got no answer, firing the same
  // order and ids again from here repeats its key.
  return ksFire(http_, prefs_, fireKeys_, std::move(orderId), std::move(ids));
}

QCoro::Task<std::optional<KsJson>> KitchenSend::fetchOrder(QString orderId)
{
  return ksFetchOrder(http_, prefs_, std::move(orderId));
}

QCoro::Task<KitchenSend::AfterPlaced> KitchenSend::afterPlaced(QString orderId, KitchenFirePlan plan,
                                                               std::optional<KsJson> placed, bool arabic)
{
  return ksAfterPlaced(http_, prefs_, fireKeys_, std::move(orderId), std::move(plan), std::move(placed), arabic);
}

// The notice for an order saved without internet. One unticked fresh line makes it say held for
// the whole order, the same test by which decorateOffline() sets its flag; without a plan or fresh
// lines there is none.
std::optional<QString> KitchenSend::offlineNotice(const std::optional<KitchenFirePlan>& plan, bool arabic)
{
  if (!plan || plan->freshEntries.empty()) return std::nullopt;
  return ksText(arabic, plan->anyFreshUnticked() ? "kitchenSend.offline.held" : "kitchenSend.offline.goes");
}

// Adds the hold flag but does not clear one already there. With all fresh lines ticked the payload
// stays as it is.
void KitchenSend::decorateOffline(nlohmann::ordered_json& payload, const std::optional<KitchenFirePlan>& plan)
{
  if (plan && plan->anyFreshUnticked() && payload.is_object()) payload["hold_kitchen"] = true;
}

}  // namespace vel
