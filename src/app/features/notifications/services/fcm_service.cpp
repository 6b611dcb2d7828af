/*
 * Links the push client to the rest of the app: registers the device token with the back end,
 * shows heads-ups for pushes that arrive while the app runs, and publishes the payload of an
 * opened push as a deep link. init comes first, since it connects the client's signals; their
 * handlers check the stored on/off choice each time they run. The token, pre-prompt and switch
 * methods share that choice, and code resuming after a wait checks that the service still exists
 * before using it.
 */
#include "features/notifications/services/fcm_service.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#include <QCoroTask>

#include "core/branding/platform_branding.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/notifications/domain/notification_tiers.h"

namespace vel {

namespace {

// Names under which the choices are stored. Renaming one orphans the saved value: with the first,
// a user who had switched pushes off would count as on again.
const QString kFcmEnabledKey = QStringLiteral("notificationsEnabled");
const QString kFcmRowKey = QStringLiteral("fcm_device_row_id");
const QString kFcmDoneKey = QStringLiteral("notif_preprompt_done");
const QString kFcmSnoozedKey = QStringLiteral("notif_preprompt_snoozed_at");

// Provisional permission counts as granted.
bool fcmGranted(PushPermission p) { return p == PushPermission::authorized || p == PushPermission::provisional; }

// The first present of the candidates as text; only absence moves on, an
// empty text does not.
std::optional<QString> fcmFirstPresent(std::initializer_list<std::optional<QString>> candidates)
{
  for (const auto& c : candidates)
    if (c) return c;
  return std::nullopt;
}

std::optional<QString> fcmDataText(const PushData& data, const char* key)
{
  const auto it = data.find(key);
  if (it == data.end()) return std::nullopt;
  return pushValueText(*it);
}

}  // namespace

FcmService::FcmService(PushClient& client, CacheHelper& prefs, HttpHelper& http, PlatformBranding& branding,
                       QObject* parent)
    : QObject(parent), client_(client), prefs_(prefs), http_(&http), branding_(&branding)
{
  // Without a GUI application, or before the first state change, lifecycle_ stays unset and
  // appOnScreen answers true.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState s) { lifecycle_ = s; });
}

// On until the user has chosen otherwise.
bool FcmService::isNotificationsEnabled() const { return prefs_.getDataBool(kFcmEnabledKey).value_or(true); }

bool FcmService::appOnScreen() const { return !lifecycle_ || *lifecycle_ == Qt::ApplicationActive; }

QCoro::Task<void> FcmService::init()
{
  // Set before anything can fail: a failed set-up is not tried again.
  if (initialized_) co_return;
  initialized_ = true;
  QPointer<FcmService> self(this);
  co_await client_.initLocalNotifications();
  if (!self) co_return;
  if (isNotificationsEnabled()) {
    // A failure in here is reported and goes no further, so the signals below are still connected.
    try {
      const PushPermission p = co_await client_.permission();
      if (self && fcmGranted(p)) {
        co_await client_.setForegroundPresentation(true);
        if (self) co_await registerTokenWithBackend();
      }
    } catch (...) {
      reportCaught(u"registering the push token at start-up");
    }
  }
  if (!self) co_return;
  // Connected even when notifications are off; each handler asks for the setting itself, so
  // switching on later needs no second init.
  connect(&client_, &PushClient::tokenRefreshed, this, [this](const QString& token) {
    if (isNotificationsEnabled()) (void)registerToken(token);
  });
  connect(&client_, &PushClient::messageReceived, this, &FcmService::onForeground);
  connect(&client_, &PushClient::messageOpened, this, [this](const PushMessage& m) {
    if (isNotificationsEnabled()) emitDeepLinkOf(m);
  });
  if (isNotificationsEnabled()) {
    std::optional<PushMessage> launched;
    try {
      launched = co_await client_.initialMessage();
    } catch (const PushClientError&) {
    }
    // Asked again because the setting may have been switched off during the wait.
    if (self && launched && isNotificationsEnabled()) emitDeepLinkOf(*launched);
  }
}

void FcmService::onForeground(const PushMessage& message)
{
  if (!isNotificationsEnabled()) return;
  // Sent from the next turn of the event loop, with its own copy of the message. It comes before
  // the filters below, which hold back only the heads-up: the app's listeners still hear of the
  // till's own orders.
  QTimer::singleShot(0, this, [this, message] { emit foregroundMessage(message); });
  if (isOwnNewOrder(message.data)) return;
  if (NotificationTiers::isOwnerOnlyPush(message.data)) return;
  if (appOnScreen() && NotificationTiers::isInAppOwnedPush(message.data)) return;
  try {
    const std::optional<QString> title = fcmFirstPresent({message.title, fcmDataText(message.data, "title"),
                                                          fcmDataText(message.data, "title_ar"),
                                                          fcmDataText(message.data, "title_en")});
    // A title that is present but empty ends the search and shows nothing, even if title_ar has
    // text.
    if (!title || title->isEmpty()) return;
    const std::optional<QString> body = fcmFirstPresent({message.body, fcmDataText(message.data, "body"),
                                                         fcmDataText(message.data, "body_ar"),
                                                         fcmDataText(message.data, "body_en")});
    PushHeadsUp h;
    // Made from the payload and title, so the same push delivered twice gets the same id.
    h.id = int(qHash(QString::fromStdString(message.data.dump()) + *title));
    h.title = *title;
    h.body = body.value_or(QString());
    h.channel = pushField(message.data, "android_channel_id");
    h.payloadJson = QString::fromStdString(normalizedPayload(message.data).dump());
    h.brandVariant = branding_ && branding_->preset() == u"smile-ve";
    client_.showHeadsUp(h);
  } catch (...) {
    reportCaught(u"showing a push heads-up");
  }
}

void FcmService::markOwnOrder(const std::optional<QString>& orderId)
{
  const QString id = orderId.value_or(QString()).trimmed();
  if (id.isEmpty()) return;
  // Removing first makes a repeated id the newest: with A, B held, marking A gives B, A. Past
  // kOwnOrders the oldest drops out.
  ownOrders_.removeAll(id);
  ownOrders_.append(id);
  while (ownOrders_.size() > kOwnOrders) ownOrders_.removeFirst();
}

bool FcmService::isOwnNewOrder(const PushData& data) const
{
  const QString id = pushField(data, "order_id");
  if (id.isEmpty() || !ownOrders_.contains(id)) return false;
  const QString action = fcmDataText(data, "action").value_or(QString());
  // A push without an action is taken for the new-order one. Any other action on an own order
  // still gets its heads-up.
  return action.isEmpty() || action == u"orders.created";
}

PushData FcmService::normalizedPayload(const PushData& payload)
{
  PushData copy = payload.is_object() ? payload : PushData::object();
  const auto missing = [&copy](const char* key) { return !copy.contains(key) || copy[key].is_null(); };
  // Each link fills in for the other: with only route_mobile "/x", deep_link becomes "/x" too.
  // With neither, both end up null, and a payload that is no object becomes one holding just those
  // two nulls.
  if (missing("deep_link")) copy["deep_link"] = copy.value("route_mobile", PushData());
  if (missing("route_mobile")) copy["route_mobile"] = copy.value("deep_link", PushData());
  return copy;
}

void FcmService::emitDeepLinkOf(const PushMessage& message)
{
  const PushData data = normalizedPayload(message.data);
  // A push with no link, order or action leads nowhere and is dropped. emitPayload makes no such
  // check.
  if (pushField(data, "deep_link").isEmpty() && pushField(data, "order_id").isEmpty() && pushField(data, "action").isEmpty())
    return;
  publish(data);
}

void FcmService::emitPayload(const PushData& payload) { publish(normalizedPayload(payload)); }

void FcmService::publish(const PushData& payload)
{
  // Kept as well as signalled, for a listener that is not connected yet. It stays until
  // takePendingDeepLink collects it or a newer payload replaces it.
  pending_ = payload;
  QTimer::singleShot(0, this, [this, payload] { emit deepLink(payload); });
}

std::optional<PushData> FcmService::takePendingDeepLink()
{
  std::optional<PushData> p = std::move(pending_);
  // Moving from an optional leaves it engaged, so without the reset the next call would return a
  // moved-from payload.
  pending_.reset();
  return p;
}

// Only the push client's own error becomes "no token"; anything else passes up to the caller.
QCoro::Task<std::optional<QString>> FcmService::fetchToken()
{
  try {
    co_return co_await client_.token();
  } catch (const PushClientError&) {
    co_return std::nullopt;
  }
}

QCoro::Task<void> FcmService::registerTokenWithBackend()
{
  if (!isNotificationsEnabled()) co_return;
  QPointer<FcmService> self(this);
  std::optional<QString> token = co_await fetchToken();
  if (!self || !token || token->isEmpty()) co_return;
  co_await registerToken(*token);
}

QCoro::Task<void> FcmService::registerToken(std::optional<QString> pushToken)
{
  const QString session = prefs_.getDataString(QStringLiteral("token")).value_or(QString());
  // Without a signed-in session there is no one to register the token for, so nothing is sent.
  if (!pushToken || pushToken->isEmpty() || session.isEmpty() || !http_) co_return;
  nlohmann::ordered_json body = {{"token", pushToken->toStdString()},
                                 {"platform", "windows"},
                                 {"device_id", "cashier-tablet"},
                                 {"app_type", "pos"}};
  QPointer<FcmService> self(this);
  const QString path = QStringLiteral("/store/notifications/device-token");
  HttpBody sent = std::move(body);
  HttpResult r = co_await http_->postDataWithToken(session, path, std::move(sent));
  // Every failure is quiet: the next start-up, sign-in or refresh tries again.
  if (!self || !r.ok()) co_return;
  const nlohmann::ordered_json& answer = r.data();
  if (!answer.is_object()) co_return;
  // The row id is read from the top level or from under data: {"id": 5} and {"data": {"id": 5}}
  // both serve.
  std::optional<QString> row = answer.contains("id") ? pushValueText(answer["id"]) : std::nullopt;
  if (!row && answer.contains("data") && answer["data"].is_object() && answer["data"].contains("id"))
    row = pushValueText(answer["data"]["id"]);
  if (row) prefs_.putString(kFcmRowKey, *row);
}

QCoro::Task<void> FcmService::setNotificationsEnabled(bool enabled)
{
  // Saved before permission is asked, so the choice stands whatever the system answers, and the
  // signal handlers follow it at once.
  prefs_.putBool(kFcmEnabledKey, enabled);
  QPointer<FcmService> self(this);
  try {
    if (enabled) {
      const PushPermission p = co_await client_.requestPermission();
      if (self && fcmGranted(p)) {
        co_await client_.setForegroundPresentation(true);
        if (self) co_await registerTokenWithBackend();
      }
    } else {
      co_await client_.setForegroundPresentation(false);
      try {
        // A token that cannot be deleted is passed over quietly; other failures of the switch are
        // reported.
        if (self) co_await client_.deleteToken();
      } catch (const PushClientError&) {
      }
    }
  } catch (...) {
    reportCaught(u"switching push notifications");
  }
}

// A permission that cannot be read counts as not granted.
QCoro::Task<bool> FcmService::isPermissionGranted()
{
  try {
    const PushPermission p = co_await client_.permission();
    co_return fcmGranted(p);
  } catch (...) {
    co_return false;
  }
}

// The stored answers are checked first, so the system is asked only when nothing else rules the
// prompt out. If that question fails, no prompt is shown.
QCoro::Task<bool> FcmService::shouldShowPrePrompt()
{
  if (!isNotificationsEnabled()) co_return false;
  if (prefs_.getDataString(QStringLiteral("token")).value_or(QString()).isEmpty()) co_return false;
  if (prefs_.getDataBool(kFcmDoneKey).value_or(false)) co_return false;
  // A missing or unreadable value gives an invalid time, which counts as not snoozed.
  const QDateTime snoozed =
      QDateTime::fromString(prefs_.getDataString(kFcmSnoozedKey).value_or(QString()), Qt::ISODateWithMs);
  if (snoozed.isValid() && snoozed.secsTo(Clock::now().toLocalTime()) < kPrePromptSnoozeSecs) co_return false;
  try {
    const PushPermission p = co_await client_.permission();
    co_return !fcmGranted(p);
  } catch (...) {
    co_return false;
  }
}

QCoro::Task<void> FcmService::snoozePrePrompt()
{
  const QDateTime now = Clock::now().toLocalTime();
  // Local time as yyyy-MM-ddTHH:mm:ss.zzz is exactly 23 characters. With no offset stored it is
  // read back as local time, which is why the check above compares in local time.
  prefs_.putString(kFcmSnoozedKey, now.toString(Qt::ISODateWithMs).left(23));
  co_return;
}

QCoro::Task<bool> FcmService::requestFromPrePrompt()
{
  // Set before the system is asked, so the pre-prompt does not return after a refusal or a failure
  // either.
  prefs_.putBool(kFcmDoneKey, true);
  QPointer<FcmService> self(this);
  try {
    const PushPermission p = co_await client_.requestPermission();
    if (!self || !fcmGranted(p)) co_return false;
    co_await client_.setForegroundPresentation(true);
    if (self) co_await registerTokenWithBackend();
    // True means permission was given; the token's registration can still have failed quietly.
    co_return true;
  } catch (...) {
    co_return false;
  }
}

}  // namespace vel
