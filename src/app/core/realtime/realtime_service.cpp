#include "core/realtime/realtime_service.h"

#include <QCoroTask>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <cmath>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/observability/report_caught.h"
#include "core/realtime/pusher_link.h"

namespace vel {

namespace {

using RealtimeJson = nlohmann::ordered_json;

std::optional<QString> realtimeEventText(const RealtimeJson& data, const char* key)
{
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find(key);
  if (it == data.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_integer() || it->is_number_unsigned()) return QString::fromStdString(it->dump());
  if (it->is_number()) return QString::number(it->get<double>(), 'g', 17);
  return QString::fromStdString(it->dump());
}

QString realtimeTextOrEmpty(const RealtimeJson& data, const char* key)
{
  return realtimeEventText(data, key).value_or(QString());
}

std::optional<QString> realtimeNonEmpty(const RealtimeJson& data, const char* key)
{
  auto text = realtimeEventText(data, key);
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

std::optional<qint64> realtimeVersion(const RealtimeJson& data)
{
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find("v");
  if (it == data.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<qint64>();
  if (it->is_number_unsigned()) return static_cast<qint64>(it->get<quint64>());
  if (it->is_number()) {
    const double d = std::trunc(it->get<double>());
    if (!std::isfinite(d) || std::fabs(d) > 9e18) return std::nullopt;
    return static_cast<qint64>(d);
  }
  // true reads as "true", which is no whole number.
  const QString text = realtimeTextOrEmpty(data, "v").trimmed();
  bool ok = false;
  const qint64 n = text.toLongLong(&ok, 10);
  return ok ? std::optional<qint64>(n) : std::nullopt;
}

// "socket_id=…&channel_name=…", form-encoded.
QByteArray realtimeAuthForm(const QString& socketId, const QString& channel)
{
  return "socket_id=" + QUrl::toPercentEncoding(socketId) + "&channel_name=" + QUrl::toPercentEncoding(channel);
}

// The channel's authorisation for this socket, or none when the back end
// does not give one. The token is the one stored now: a refreshed token is
// used by the next connection.
QCoro::Task<std::optional<QString>> realtimeAuthorise(QPointer<HttpHelper> http, QString token, QString socketId,
                                                      QString channel)
{
  if (!http) co_return std::nullopt;
  HttpHeaders headers{{"Authorization", "Bearer " + token.toUtf8()},
                      {"Accept", "application/json"},
                      {"Content-Type", "application/x-www-form-urlencoded"}};
  HttpBody body = realtimeAuthForm(socketId, channel);
  const QString path = RealtimeConfig::authPath();
  const HttpResult r = co_await http->bareClient().post(path, std::move(body), std::move(headers));
  if (!r || r.response().status != 200) co_return std::nullopt;
  const RealtimeJson& data = r.data();
  if (!data.is_object()) co_return std::nullopt;
  const auto it = data.find("auth");
  if (it == data.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) co_return std::nullopt;
  co_return QString::fromStdString(it->get<std::string>());
}

}  // namespace

StoreSettingsEvent StoreSettingsEvent::fromJson(const RealtimeJson& data)
{
  return StoreSettingsEvent{realtimeTextOrEmpty(data, "reason")};
}

OrderChangedEvent OrderChangedEvent::fromJson(const RealtimeJson& data)
{
  OrderChangedEvent e;
  e.type = realtimeTextOrEmpty(data, "type");
  e.orderId = realtimeTextOrEmpty(data, "order_id");
  e.status = realtimeTextOrEmpty(data, "status");
  e.paymentStatus = realtimeTextOrEmpty(data, "payment_status");
  e.deliveryUuid = realtimeTextOrEmpty(data, "delivery_uuid");
  e.deliveryStatus = realtimeTextOrEmpty(data, "delivery_status");
  e.driverName = realtimeTextOrEmpty(data, "delivery_driver_name");
  e.driverPhone = realtimeTextOrEmpty(data, "delivery_driver_phone");
  e.pickupCode = realtimeTextOrEmpty(data, "pickup_code");
  e.itemId = realtimeTextOrEmpty(data, "item_id");
  e.itemStatus = realtimeTextOrEmpty(data, "item_status");
  e.cursor = realtimeNonEmpty(data, "cursor");
  e.v = realtimeVersion(data);
  e.updatedAt = realtimeNonEmpty(data, "updated_at");
  return e;
}

InventoryEvent InventoryEvent::fromJson(const RealtimeJson& data)
{
  InventoryEvent e;
  e.type = realtimeTextOrEmpty(data, "type");
  if (data.is_object()) {
    const auto q = data.find("quantity");
    if (q != data.end() && q->is_number()) e.quantity = q->get<double>();
    const auto p = data.find("products");
    if (p != data.end() && p->is_array())
      for (const auto& item : *p)
        if (item.is_object()) e.products.push_back(item);
  }
  return e;
}

RealtimeService::RealtimeService(CacheHelper& prefs, HttpHelper& http, NetStatus& net,
                                 std::shared_ptr<RealtimeEndpointSource> endpoints, QObject* parent)
    : QObject(parent), prefs_(prefs), http_(&http), net_(&net), endpoints_(std::move(endpoints)), reconnect_(this)
{
  reconnect_.setSingleShot(true);
  QObject::connect(&reconnect_, &ClockTimer::timeout, this, [this] {
    const bool run = std::exchange(pending_, false);
    if (manual_ || !run || !link_) return;
    reopen();
  });
}

RealtimeService::~RealtimeService()
{
  manual_ = true;
  dropLink();
}

qint64 RealtimeService::backoffCapMs(int attempt)
{
  const int n = std::clamp(attempt, 0, 16);
  return std::min<qint64>((qint64(1) << n) * 1000, kMaxBackoffMs);
}

qint64 RealtimeService::activityTimeoutMs() const
{
  return link_ && !link_->socketId().isEmpty() ? link_->activityTimeoutMs() : 0;
}

void RealtimeService::connectChannel()
{
  const QString branch = prefs_.getDataString(QStringLiteral("branchId")).value_or(QString());
  const QString token = prefs_.getDataString(QStringLiteral("token")).value_or(QString());
  if (branch.isEmpty() || token.isEmpty()) return;
  if (link_ && branch_ == branch) return;
  const std::optional<RealtimeEndpoint> endpoint = endpoints_ ? endpoints_->endpoint() : std::nullopt;
  if (!endpoint) return;
  disconnectChannel();
  manual_ = false;
  branch_ = branch;
  smartInForce_ = smartRequested_;
  attempts_ = 0;
  PusherTiming timing;
  if (smartInForce_) timing.activityTimeoutMs = kSmartActivityMs;
  timing.pongTimeoutMs = smartInForce_ ? kSmartPongMs : kNormalPongMs;
  link_ = new PusherLink(endpoint->socketUrl(), QStringLiteral("private-branch.") + branch, timing, this);
  QObject::connect(link_, &PusherLink::established, this, &RealtimeService::onEstablished);
  QObject::connect(link_, &PusherLink::subscribed, this, &RealtimeService::onSubscribed);
  QObject::connect(link_, &PusherLink::broken, this, &RealtimeService::onBroken);
  QObject::connect(link_, &PusherLink::channelEvent, this, &RealtimeService::onChannelEvent);
  reopen();
}

void RealtimeService::disconnectChannel()
{
  manual_ = true;
  reconnect_.stop();
  pending_ = false;
  dropLink();
  branch_.clear();
  setConnected(false);
}

void RealtimeService::dropLink()
{
  ++generation_;
  PusherLink* link = std::exchange(link_, nullptr);
  if (!link) return;
  link->disconnect(this);
  link->close();
  link->deleteLater();
}

void RealtimeService::reopen()
{
  if (!link_) return;
  ++generation_;
  link_->open();
}

void RealtimeService::reconnectNow()
{
  if (!link_) {
    connectChannel();
    return;
  }
  if (!smartInForce_ || !reconnect_.isActive() || !pending_) return;
  reconnect_.stop();
  pending_ = false;
  attempts_ = 0;
  if (!manual_) reopen();
}

void RealtimeService::applySmartMode(bool on)
{
  if (on == smartRequested_) return;
  smartRequested_ = on;
  if (!link_ || on == smartInForce_) return;
  disconnectChannel();
  connectChannel();
}

void RealtimeService::setConnected(bool connected)
{
  if (connected_ == connected) return;
  connected_ = connected;
  emit connectedChanged();
}

void RealtimeService::onEstablished(const QString& socketId)
{
  PusherLink* link = link_;
  if (!link) return;
  const quint64 generation = generation_;
  const QString token = prefs_.getDataString(QStringLiteral("token")).value_or(QString());
  const QPointer<RealtimeService> self(this);
  const QString channel = link->channel();
  auto run = [](QPointer<RealtimeService> self, QPointer<HttpHelper> http, QString token, QString socketId,
                QString channel, quint64 generation) -> QCoro::Task<void> {
    std::optional<QString> auth;
    try {
      auth = co_await realtimeAuthorise(http, token, socketId, channel);
    } catch (...) {
      reportCaught(u"the realtime channel's authorisation");
    }
    if (!self || !self->link_ || self->generation_ != generation) co_return;
    if (auth) self->link_->subscribe(*auth);
    else self->link_->fail();
  };
  run(self, http_, token, socketId, channel, generation);
}

void RealtimeService::onSubscribed()
{
  attempts_ = 0;
  reconnect_.stop();
  pending_ = false;
  setConnected(true);
}

void RealtimeService::onBroken(int closeCode)
{
  setConnected(false);
  if (!manual_ && net_) net_->reportApiFailure(false, kFailureReportGapMs);
  if (manual_) return;
  if (closeCode >= 4000 && closeCode <= 4099) {
    // The server will not have this client back (a wrong key, an app over
    // its quota): only a new connect tries again.
    reconnect_.stop();
    pending_ = false;
    dropLink();
    branch_.clear();
    return;
  }
  if (closeCode >= 4200 && closeCode <= 4299) {
    // At once, though out of the socket's own signal; a back-off under way
    // gives way to it.
    reconnect_.stop();
    pending_ = false;
    const quint64 generation = generation_;
    QTimer::singleShot(0, this, [this, generation] {
      if (!manual_ && link_ && generation_ == generation) reopen();
    });
    return;
  }
  scheduleReconnect(closeCode >= 4100 && closeCode <= 4199 ? 1000 : 0);
}

void RealtimeService::scheduleReconnect(qint64 atLeastMs)
{
  pending_ = true;
  if (reconnect_.isActive()) return;
  const qint64 cap = backoffCapMs(attempts_);
  attempts_ = std::min(attempts_ + 1, 1'000'000);
  std::uniform_int_distribution<qint64> draw(0, cap);
  reconnect_.start(std::max(draw(random_), atLeastMs));
}

void RealtimeService::onChannelEvent(const QString& event, const RealtimeJson& data)
{
  if (event == u"printer_settings.updated") {
    emit printerSettingsUpdated();
    return;
  }
  const std::optional<RealtimeJson> object = PusherLink::eventObject(data);
  if (!object) return;
  if (event == u"order.changed") emit orderEvent(OrderChangedEvent::fromJson(*object));
  else if (event == u"product.availability_changed") emit inventoryEvent(InventoryEvent::fromJson(*object));
  else if (event == u"store.settings_changed") emit storeSettingsEvent(StoreSettingsEvent::fromJson(*object));
  else if (event == u"printer.test_requested") emit printerTestRequested(*object);
}

}  // namespace vel
