/*
 * Keeps a till subscribed to its branch's private channel and turns the channel's events into
 * typed signals. connectChannel() builds one PusherLink; each hello from it starts an
 * authorisation request to the back end, whose answer leads to subscribe() or fail(). A broken
 * link comes to onBroken(), which picks by close code between stopping, coming back at once and a
 * random back-off, and reopens the same link object. manual_ holds back retries after a deliberate
 * disconnect, and generation_, raised at each reopen and drop, makes late answers recognisable as
 * belonging to an earlier socket.
 */
#include "core/realtime/realtime_service.h"

#include <QCoroTask>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <cmath>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/observability/report_caught.h"
#include "core/realtime/pusher_link.h"

namespace vel {

Q_LOGGING_CATEGORY(lcRealtime, "vel.realtime")

namespace {

using RealtimeJson = nlohmann::ordered_json;

// "Connection is unauthorized": the server would not have the channel's
// authorisation. The back end signs it with the till's token, so a later
// try may well be let in.
constexpr int kRealtimeUnauthorised = 4009;

// Gives a scalar as text whatever JSON type the server chose, so the id 42 and the id "42" read
// alike. Missing and null give none; booleans, arrays and objects come back as their JSON text.
std::optional<QString> realtimeEventText(const RealtimeJson& data, const char* key)
{
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find(key);
  if (it == data.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  // Integers are dumped directly, because a detour through double would alter large ids such as
  // 9007199254740993.
  if (it->is_number_integer() || it->is_number_unsigned()) return QString::fromStdString(it->dump());
  if (it->is_number()) return QString::number(it->get<double>(), 'g', 17);
  return QString::fromStdString(it->dump());
}

QString realtimeTextOrEmpty(const RealtimeJson& data, const char* key)
{
  return realtimeEventText(data, key).value_or(QString());
}

// For fields where an empty text must read the same as an absent one.
std::optional<QString> realtimeNonEmpty(const RealtimeJson& data, const char* key)
{
  auto text = realtimeEventText(data, key);
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

// Takes the version as a number or as text: 12, 12.9 and " 12 " all give 12, while "12a", null and
// a missing key give none.
std::optional<qint64> realtimeVersion(const RealtimeJson& data)
{
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find("v");
  if (it == data.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<qint64>();
  if (it->is_number_unsigned()) return static_cast<qint64>(it->get<quint64>());
  if (it->is_number()) {
    const double d = std::trunc(it->get<double>());
    // The bound lies just below the largest qint64, about 9.22e18; converting a double beyond that
    // range is undefined.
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
  // Encoding the values keeps a '&' or '=' inside one of them from splitting the form.
  return "socket_id=" + QUrl::toPercentEncoding(socketId) + "&channel_name=" + QUrl::toPercentEncoding(channel);
}

struct RealtimeAuthAnswer {
  std::optional<QString> auth;
  QString why;  // when there is none, for the log
};

// The channel's authorisation for this socket, or why there is none. The
// token is the one stored now: a refreshed token is used by the next
// connection.
QCoro::Task<RealtimeAuthAnswer> realtimeAuthorise(QPointer<HttpHelper> http, QString token, QString socketId,
                                                  QString channel)
{
  // The helper is held weakly and may be gone. The other arguments are taken by value, since the
  // coroutine outlives its caller's variables once it suspends.
  if (!http) co_return RealtimeAuthAnswer{std::nullopt, QStringLiteral("no way to the back end")};
  HttpHeaders headers{{"Authorization", "Bearer " + token.toUtf8()},
                      {"Accept", "application/json"},
                      {"Content-Type", "application/x-www-form-urlencoded"}};
  HttpBody body = realtimeAuthForm(socketId, channel);
  const QString path = RealtimeConfig::authPath();
  const HttpResult r = co_await http->bareClient().post(path, std::move(body), std::move(headers));
  const QString refused = QStringLiteral("the back end refused the authorisation of ") + channel;
  if (!r) {
    // An error with a status means the back end answered and said no; without one, no answer came.
    // The log text keeps the two apart.
    const std::optional<int> status = r.error().status();
    co_return RealtimeAuthAnswer{std::nullopt, status ? refused + QStringLiteral(" (%1)").arg(*status)
                                                      : QStringLiteral("the back end did not answer the authorisation of ") + channel};
  }
  // Exactly 200 is accepted; another success status such as 204 counts as a refusal.
  if (r.response().status != 200)
    co_return RealtimeAuthAnswer{std::nullopt, refused + QStringLiteral(" (%1)").arg(r.response().status)};
  const RealtimeJson& data = r.data();
  const auto it = data.is_object() ? data.find("auth") : data.end();
  // The object test comes first, because the iterator means something for an object alone. An
  // empty signature is refused like a missing one.
  if (!data.is_object() || it == data.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    co_return RealtimeAuthAnswer{std::nullopt, QStringLiteral("the back end's authorisation of ") + channel +
                                                   QStringLiteral(" carried no signature")};
  co_return RealtimeAuthAnswer{QString::fromStdString(it->get<std::string>()), {}};
}

}  // namespace

StoreSettingsEvent StoreSettingsEvent::fromJson(const RealtimeJson& data)
{
  return StoreSettingsEvent{realtimeTextOrEmpty(data, "reason")};
}

OrderChangedEvent OrderChangedEvent::fromJson(const RealtimeJson& data)
{
  // Plain text fields turn empty when absent. Cursor, version and update time stay optional, so a
  // receiver can tell "not sent" from a value.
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
    // A quantity sent as text is not converted; the field then keeps its initial value.
    if (q != data.end() && q->is_number()) e.quantity = q->get<double>();
    const auto p = data.find("products");
    // Entries that are not objects are skipped one by one, so a bad entry does not cost the rest
    // of the list.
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
    // The flag is taken and cleared in one step, so a timeout starts at most one reopen for each
    // scheduled retry.
    const bool run = std::exchange(pending_, false);
    if (manual_ || !run || !link_) return;
    reopen();
  });
}

RealtimeService::~RealtimeService()
{
  // Set before the link goes, so nothing can start a retry during destruction. connectedChanged is
  // not emitted from here.
  manual_ = true;
  dropLink();
}

// The ceiling doubles with each attempt: 0 gives 1000 ms, 3 gives 8000 ms, up to kMaxBackoffMs.
// Clamping the exponent to 16 keeps the shift and the product far from overflow, however large the
// count grows.
qint64 RealtimeService::backoffCapMs(int attempt)
{
  const int n = std::clamp(attempt, 0, 16);
  return std::min<qint64>((qint64(1) << n) * 1000, kMaxBackoffMs);
}

qint64 RealtimeService::activityTimeoutMs() const
{
  // Zero until the server's hello, since the link's value is not settled before then.
  return link_ && !link_->socketId().isEmpty() ? link_->activityTimeoutMs() : 0;
}

void RealtimeService::connectChannel()
{
  const QString branch = prefs_.getDataString(QStringLiteral("branchId")).value_or(QString());
  const QString token = prefs_.getDataString(QStringLiteral("token")).value_or(QString());
  // These checks come before anything is torn down, so a call without a branch, token or endpoint
  // leaves an existing link as it was.
  if (branch.isEmpty() || token.isEmpty()) return;
  // A link for the same branch is kept even while it waits for a retry; a repeated call neither
  // restarts it nor resets its back-off.
  if (link_ && branch_ == branch) return;
  const std::optional<RealtimeEndpoint> endpoint = endpoints_ ? endpoints_->endpoint() : std::nullopt;
  if (!endpoint) return;
  disconnectChannel();
  // Must follow disconnectChannel(), which sets the flag; left set, it would block each later
  // retry.
  manual_ = false;
  branch_ = branch;
  smartInForce_ = smartRequested_;
  attempts_ = 0;
  atOnceAtMs_.reset();
  PusherTiming timing;
  // Smart mode overrides the server's announced timeout. Otherwise the value stays unset and the
  // link takes the announcement.
  if (smartInForce_) timing.activityTimeoutMs = kSmartActivityMs;
  timing.pongTimeoutMs = smartInForce_ ? kSmartPongMs : kNormalPongMs;
  link_ = new PusherLink(endpoint->socketUrl(), QStringLiteral("private-branch.") + branch, timing, this);
  QObject::connect(link_, &PusherLink::established, this, &RealtimeService::onEstablished);
  QObject::connect(link_, &PusherLink::subscribed, this, &RealtimeService::onSubscribed);
  QObject::connect(link_, &PusherLink::broken, this, &RealtimeService::onBroken);
  QObject::connect(link_, &PusherLink::channelEvent, this, &RealtimeService::onChannelEvent);
  reopen();
}

// Leaves manual_ set until the next successful connectChannel(), so a timer or queued call still
// on its way finds that it must not reopen.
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
  // Raised even when there is no link, so an authorisation under way can no longer act on its
  // answer.
  ++generation_;
  PusherLink* link = std::exchange(link_, nullptr);
  if (!link) return;
  // Cut off before close() and deleted later, because onBroken() calls this from inside the link's
  // own signal.
  link->disconnect(this);
  link->close();
  link->deleteLater();
}

void RealtimeService::reopen()
{
  if (!link_) return;
  // The link object stays but its socket changes; an authorisation made for the old socket id must
  // not be sent on the new one.
  ++generation_;
  link_->open();
}

// Without a link this is a plain connect. With one, it shortens a wait just in smart mode and
// while a retry is pending; in normal mode the back-off runs its course, and an open link is left
// alone.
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
  // Without a link the wish is merely stored and taken up by the next connectChannel(). A live
  // link must be rebuilt, since PusherLink receives its timing at construction.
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
  // Remembered so that the answer can be matched to the socket that asked for it.
  const quint64 generation = generation_;
  const QString token = prefs_.getDataString(QStringLiteral("token")).value_or(QString());
  const QPointer<RealtimeService> self(this);
  const QString channel = link->channel();
  // The lambda captures nothing on purpose: captures live in the closure, which is gone when this
  // method returns, while parameters are copied into the coroutine's frame and survive its
  // suspension.
  auto run = [](QPointer<RealtimeService> self, QPointer<HttpHelper> http, QString token, QString socketId,
                QString channel, quint64 generation) -> QCoro::Task<void> {
    // This text is used when the request throws, so an exception still ends in fail() and a retry.
    RealtimeAuthAnswer answer{std::nullopt, QStringLiteral("the authorisation failed")};
    try {
      answer = co_await realtimeAuthorise(http, token, socketId, channel);
    } catch (...) {
      reportCaught(u"the realtime channel's authorisation");
    }
    // The service itself may be gone by now, so self is tested before its members. The generation
    // then rejects an answer whose socket was replaced or dropped meanwhile.
    if (!self || !self->link_ || self->generation_ != generation) co_return;
    // subscribe() and fail() both continue through the link's signals: the first towards
    // onSubscribed(), the second through onBroken() into the back-off.
    if (answer.auth) self->link_->subscribe(*answer.auth);
    else self->link_->fail(answer.why);
  };
  // The returned task is dropped; a QCoro task starts at once and runs on to its end without an
  // owner.
  run(self, http_, token, socketId, channel, generation);
}

bool RealtimeService::atOnceSpent() const
{
  // True while the last retry at once is less than kAtOnceWindowMs old; false when there has been
  // none since connectChannel() reset it.
  return atOnceAtMs_ && Clock::nowMs() - *atOnceAtMs_ < kAtOnceWindowMs;
}

void RealtimeService::onSubscribed()
{
  // A server that lets the channel in and then closes for a reconnect at
  // once each time would otherwise start the back-off afresh every time.
  if (!atOnceSpent()) attempts_ = 0;
  reconnect_.stop();
  pending_ = false;
  setConnected(true);
}

void RealtimeService::onBroken(int closeCode, const QString& why)
{
  setConnected(false);
  if (!manual_ && net_) net_->reportApiFailure(false, kFailureReportGapMs);
  // Tested again after the signal and the report above, since a slot connected to them may have
  // disconnected the channel, which also explains the null test on link_ below.
  if (manual_) return;
  const QString channel = link_ ? link_->channel() : QStringLiteral("the realtime channel");
  // 4009 lies inside the 4000 to 4099 range that stops for good, so it has to be tested first.
  if (closeCode == kRealtimeUnauthorised) {
    const qint64 wait = scheduleReconnect(0);
    qCWarning(lcRealtime, "%s: %s: the authorisation was refused; trying again in %lld ms with the token then stored",
              qPrintable(channel), qPrintable(why), static_cast<long long>(wait));
    return;
  }
  if (closeCode >= 4000 && closeCode <= 4099) {
    // The server will not have this client back (a wrong key, an app over
    // its quota): only a new connect tries again.
    qCWarning(lcRealtime, "%s: %s: stopped until the till connects again", qPrintable(channel), qPrintable(why));
    reconnect_.stop();
    pending_ = false;
    // With the link gone and the branch cleared, the next connectChannel() builds a new one even
    // for the same branch.
    dropLink();
    branch_.clear();
    return;
  }
  if (closeCode >= 4200 && closeCode <= 4299) {
    if (!atOnceSpent()) {
      // At once, though out of the socket's own signal; a back-off under
      // way gives way to it.
      qCInfo(lcRealtime, "%s: %s: back at once", qPrintable(channel), qPrintable(why));
      atOnceAtMs_ = Clock::nowMs();
      reconnect_.stop();
      pending_ = false;
      const quint64 generation = generation_;
      // Zero delay lets the current signal unwind first. The generation check drops the retry if
      // something else reopened or removed the link in the meantime.
      QTimer::singleShot(0, this, [this, generation] {
        if (!manual_ && link_ && generation_ == generation) reopen();
      });
      return;
    }
    // Closed so again right after the last retry at once: a server caught
    // in that loop gets the back-off.
    const qint64 wait = scheduleReconnect(0);
    qCWarning(lcRealtime, "%s: %s again soon after coming back; trying again in %lld ms", qPrintable(channel),
              qPrintable(why), static_cast<long long>(wait));
    return;
  }
  // Codes 4100 to 4199 wait at least a second. The rest, including 0 for failures found on this
  // side, may draw a wait close to zero.
  const qint64 wait = scheduleReconnect(closeCode >= 4100 && closeCode <= 4199 ? 1000 : 0);
  qCInfo(lcRealtime, "%s: %s; trying again in %lld ms", qPrintable(channel), qPrintable(why),
         static_cast<long long>(wait));
}

qint64 RealtimeService::scheduleReconnect(qint64 atLeastMs)
{
  pending_ = true;
  // A retry already counting down is kept: a second failure neither extends the wait nor uses up
  // an attempt.
  if (reconnect_.isActive()) return reconnect_.remainingMs();
  const qint64 cap = backoffCapMs(attempts_);
  attempts_ = std::min(attempts_ + 1, 1'000'000);
  // The wait is drawn from the whole range up to the ceiling, so tills cut off together do not
  // return together. At attempt 3 it lies between 0 and 8000 ms; a draw of 240 with a minimum of
  // 1000 waits 1000.
  std::uniform_int_distribution<qint64> draw(0, cap);
  const qint64 wait = std::max(draw(random_), atLeastMs);
  reconnect_.start(wait);
  return wait;
}

void RealtimeService::onChannelEvent(const QString& event, const RealtimeJson& data)
{
  // Handled before the payload is parsed, because this event is a bare notice and counts even with
  // no data.
  if (event == u"printer_settings.updated") {
    emit printerSettingsUpdated();
    return;
  }
  // The link passes "data" on as received, often as JSON text. The events below need an object and
  // are dropped without one; unknown names fall through unheard.
  const std::optional<RealtimeJson> object = PusherLink::eventObject(data);
  if (!object) return;
  if (event == u"order.changed") emit orderEvent(OrderChangedEvent::fromJson(*object));
  else if (event == u"product.availability_changed") emit inventoryEvent(InventoryEvent::fromJson(*object));
  else if (event == u"store.settings_changed") emit storeSettingsEvent(StoreSettingsEvent::fromJson(*object));
  else if (event == u"printer.test_requested") emit printerTestRequested(*object);
}

}  // namespace vel
