/*
 * Keeps the till's orders in step with the back end by reading an order change feed from a cursor
 * saved per branch, and hands on what it finds as signals. Order events, socket and connectivity
 * changes never carry data into the orders: they only nudge a catch-up, which pages the changes
 * from the saved cursor or, without a usable one, asks listeners to reload in full. A slower pulse
 * compares the server's cursor with the saved one, and runs more often once a watchdog finds the
 * socket down too long. One catch-up runs at a time, and coroutines recheck a QPointer after waits
 * because the listener may be gone.
 */
#include "core/realtime/sync_listener.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QTimeZone>

#include <cmath>

#include "core/async/async.h"
#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/realtime/realtime_service.h"

namespace vel {

namespace {

using SyncJson = nlohmann::ordered_json;

// None for a non-object, a missing key or null, so callers can tell these from an empty text. A
// fraction is written with 17 significant digits, enough to read the same double back; whatever
// else is not a string becomes its JSON text, such as 12 to "12" and true to "true".
std::optional<QString> syncText(const SyncJson& data, const char* key)
{
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find(key);
  if (it == data.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number() && !it->is_number_integer() && !it->is_number_unsigned())
    return QString::number(it->get<double>(), 'g', 17);
  return QString::fromStdString(it->dump());
}

// A number truncated toward zero, or a text holding a whole number.
std::optional<qint64> syncWhole(const SyncJson& data, const char* key)
{
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find(key);
  if (it == data.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<qint64>();
  if (it->is_number_unsigned()) return static_cast<qint64>(it->get<quint64>());
  if (it->is_number()) {
    const double d = std::trunc(it->get<double>());
    // The bound lies just under the qint64 maximum of about 9.22e18, because casting a double
    // outside the range is undefined behaviour.
    if (!std::isfinite(d) || std::fabs(d) > 9e18) return std::nullopt;
    return static_cast<qint64>(d);
  }
  bool ok = false;
  // Only a text that is wholly an integer passes: "12" gives 12, while "12.5" and a boolean's
  // "true" fail the conversion and give none.
  const qint64 n = syncText(data, key).value_or(QString()).toLongLong(&ok, 10);
  return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Reads an ISO instant and returns it in UTC, so results compare directly. A time without an
// offset counts as local time, and a bare date as local midnight.
std::optional<QDateTime> syncParseInstant(const QString& text)
{
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  QDateTime at = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(t, Qt::ISODate);
  if (!at.isValid()) {
    const QDate day = QDate::fromString(t, Qt::ISODate);
    if (day.isValid()) at = day.startOfDay();
  }
  if (!at.isValid()) return std::nullopt;
  return at.toUTC();
}

// The body's own object, or the object inside its "data" when that holds
// the feed's keys.
std::optional<SyncJson> syncUnwrap(const SyncJson& body)
{
  if (!body.is_object()) return std::nullopt;
  const auto data = body.find("data");
  // A page of changes keeps its rows in a "data" array beside "next_cursor"; testing for an object
  // leaves such a body whole, so its cursor is not lost.
  if (data != body.end() && data->is_object() &&
      (data->contains("next_cursor") || data->contains("orders_cursor") || data->contains("removed")))
    return *data;
  return body;
}

std::optional<int> syncStatusOf(const HttpResult& r)
{
  // Reads the status from either side of the result, so that callers can test for codes such as
  // 304 without caring which side holds it. None means the failure carried no status.
  if (r.ok()) return r.response().status;
  return r.error().status();
}

// The replay as a task with a result, so that its wait can be bounded.
QCoro::Task<bool> syncReplayed(std::shared_ptr<OutboxReplay> replay)
{
  // The task holds its own share of the replay, so the object stays alive even when the caller
  // stops waiting for it.
  co_await replay->replay();
  co_return true;
}

}  // namespace

// Reads each member on its own: a missing or unfit one stays at its default and does not spoil the
// rest. An empty orders cursor becomes none, so later code need not tell the two apart.
SyncPulse SyncPulse::fromJson(const SyncJson& body)
{
  SyncPulse p;
  p.ordersCursor = syncText(body, "orders_cursor");
  if (p.ordersCursor && p.ordersCursor->isEmpty()) p.ordersCursor.reset();
  // A count that does not fit an int is dropped rather than wrapped round.
  if (const auto n = syncWhole(body, "pending_approval_count"); n && *n >= INT_MIN && *n <= INT_MAX)
    p.pendingApprovalCount = static_cast<int>(*n);
  if (body.is_object()) {
    const auto k = body.find("kitchen_online");
    if (k != body.end() && k->is_boolean()) p.kitchenOnline = k->get<bool>();
  }
  p.settingsVersion = syncText(body, "settings_version");
  if (auto c = syncText(body, "catalog_version")) {
    const QString trimmed = c->trimmed();
    // The text "null" counts as no version, the same as a blank one.
    if (!trimmed.isEmpty() && trimmed != u"null") p.catalogVersion = trimmed;
  }
  return p;
}

// The state of one catch-up, shared between the call that runs it and the calls that wait for it.
// Each holds a shared_ptr, so it outlives both the listener and the clearing of inFlight_.
struct SyncListener::Flight {
  // Set before the notifier fires, so a caller that finds it true does not wait for a signal that
  // has already gone out.
  bool done = false;
  // The failure of the run, which is rethrown to the waiting callers as well as to the one that
  // ran it.
  std::exception_ptr error;
  AsyncNotifier notifier;
};

// Wires the four timers but starts none. All are single-shot, so a periodic pulse exists only
// because each tick schedules the next.
SyncListener::SyncListener(CacheHelper& prefs, HttpHelper& http, RealtimeService& realtime,
                           std::unique_ptr<ConnectivitySource> link, QObject* parent)
    : QObject(parent), prefs_(prefs), http_(&http), realtime_(&realtime), link_(std::move(link)), nudge_(this),
      watchdog_(this), pulse_(this), unsupportedRetry_(this)
{
  for (ClockTimer* t : {&nudge_, &watchdog_, &pulse_, &unsupportedRetry_}) t->setSingleShot(true);
  QObject::connect(&nudge_, &ClockTimer::timeout, this, [this] {
    spawned(this, false, nudgeReason_);
  });
  // Fires when the socket has stayed down for the whole watchdog time. The start of the degraded
  // spell is kept if already set, since degradedIntervalMs() measures from it, and a pulse goes
  // out at once instead of waiting for its timer.
  QObject::connect(&watchdog_, &ClockTimer::timeout, this, [this] {
    if (!active() || paused_ || socketUp_) return;
    if (!degradedSince_) degradedSince_ = Clock::now().toUTC();
    setHealth(SyncHealth::degraded);
    spawned(this, true, {});
  });
  QObject::connect(&pulse_, &ClockTimer::timeout, this, [this] { spawned(this, true, {}); });
  QObject::connect(&unsupportedRetry_, &ClockTimer::timeout, this, [this] {
    // Calling active() is what clears the expired pause of the feed. If the listener is paused at
    // this moment nothing happens here, and resume() arms the timers and nudges instead.
    if (active() && !paused_) onActivated();
  });
}

// Runs a pulse or a catch-up that no caller awaits, which is why every exception ends here in a
// report. The QPointer guards against a listener already destroyed at the start.
QCoro::Task<void> SyncListener::spawned(QPointer<SyncListener> self, bool pulseTick, QString reason)
{
  try {
    if (!self) co_return;
    if (pulseTick) co_await self->pulseTick();
    else co_await self->catchUp(std::move(reason));
  } catch (...) {
    reportCaught(u"the order change feed");
  }
}

SyncListener::~SyncListener()
{
  for (const auto& c : subscriptions_) QObject::disconnect(c);
}

bool SyncListener::flag() const { return prefs_.getDataBool(kPrefKey).value_or(false); }

// Not const, because it also drops an unsupported period that has run out. It leaves paused_ out,
// so callers that must stay quiet during a pause test that as well.
bool SyncListener::active()
{
  if (unsupportedUntil_ && Clock::now() >= *unsupportedUntil_) unsupportedUntil_.reset();
  return started_ && flag() && !unsupportedUntil_ && !halted_;
}

bool SyncListener::running() { return active() && !paused_; }

void SyncListener::setHealth(SyncHealth health)
{
  if (health == health_) return;
  health_ = health;
  emit healthChanged(health);
}

QString SyncListener::currentBranch() const { return prefs_.getDataString(QStringLiteral("branchId")).value_or(QString()); }

QString SyncListener::token() const { return prefs_.getDataString(QStringLiteral("token")).value_or(QString()); }

QString SyncListener::cursorOf(const QString& branch) const
{
  return prefs_.getDataString(kCursorPrefix + branch).value_or(QString());
}

// Stores the cursor together with the time of saving, which cursorTooOld() needs: a cursor without
// its time counts as too old.
void SyncListener::saveCursor(const QString& branch, const QString& cursor)
{
  prefs_.putString(kCursorPrefix + branch, cursor);
  prefs_.putInt(kCursorAtPrefix + branch, Clock::nowMs());
}

// Renews the age of a cursor that is still right, so a quiet branch does not fall back to a full
// load merely because nothing changed.
void SyncListener::touchCursor(const QString& branch) { prefs_.putInt(kCursorAtPrefix + branch, Clock::nowMs()); }

void SyncListener::clearCursor(const QString& branch)
{
  prefs_.removeData(kCursorPrefix + branch);
  prefs_.removeData(kCursorAtPrefix + branch);
}

bool SyncListener::cursorTooOld(const QString& branch) const
{
  const auto at = prefs_.getDataInt(kCursorAtPrefix + branch);
  if (!at) return true;
  const qint64 age = Clock::nowMs() - *at;
  // A negative age means the clock was set back since the save; the true age is then unknown, so
  // the cursor is not used.
  return age < 0 || age > kCursorMaxAgeMs;
}

// Stores and announces the flag only when it changes, but passes the mode to the realtime service
// each time. Switching on while halted starts nothing, since active() stays false until start()
// lifts the halt.
QCoro::Task<void> SyncListener::setFlag(bool on)
{
  const bool old = flag();
  if (on != old) {
    prefs_.putBool(kPrefKey, on);
    emit flagChanged(on);
  }
  if (realtime_) realtime_->applySmartMode(on);
  if (started_) {
    if (on && !old && active()) onActivated();
    else if (old && !on) deactivate();
  }
  co_return;
}

// May be called again while running: it lifts a halt or a pause and nudges anew, but subscribes
// only on the first call after a stop, so no signal is connected twice.
void SyncListener::start()
{
  halted_ = false;
  const bool wasPaused = std::exchange(paused_, false);
  if (!started_) {
    started_ = true;
    if (RealtimeService* rt = realtime_) {
      subscriptions_ << QObject::connect(rt, &RealtimeService::connectedChanged, this, &SyncListener::onSocket)
                     << QObject::connect(rt, &RealtimeService::orderEvent, this, &SyncListener::onEvent);
    }
    if (link_) {
      subscriptions_ << QObject::connect(link_.get(), &ConnectivitySource::statusChanged, this,
                                         &SyncListener::onConnectivity);
      if (!linkStarted_) linkStarted_ = link_->start();
    }
    emit runChanged();
  } else if (wasPaused) {
    emit runChanged();
  }
  if (realtime_) {
    realtime_->applySmartMode(flag());
    // Read directly because connectedChanged reports changes only, and after applySmartMode, which
    // may rebuild the client and so alter the answer.
    socketUp_ = realtime_->isConnected();
  }
  if (active()) onActivated();
}

// Saved cursors stay, so a later start can go on from them. A catch-up under way is not cancelled;
// it finds started_ false at its next check and ends.
void SyncListener::stop()
{
  const bool was = started_;
  started_ = false;
  paused_ = false;
  nudge_.stop();
  cancelHealthTimers();
  unsupportedRetry_.stop();
  for (const auto& c : subscriptions_) QObject::disconnect(c);
  subscriptions_.clear();
  setHealth(SyncHealth::off);
  if (was) emit runChanged();
}

// Stops the timers but keeps the subscriptions; the handlers return early while paused_ is set.
// Events missed this way are made up by the catch-up that resume() nudges.
void SyncListener::pause()
{
  if (!started_ || paused_) return;
  paused_ = true;
  nudge_.stop();
  cancelHealthTimers();
  emit runChanged();
}

void SyncListener::resume()
{
  if (!paused_) return;
  paused_ = false;
  emit runChanged();
  if (!active()) return;
  if (realtime_) socketUp_ = realtime_->isConnected();
  armHealthTimers();
  nudge(QStringLiteral("resume"));
}

void SyncListener::onActivated()
{
  if (paused_) return;
  armHealthTimers();
  nudge(QStringLiteral("start"));
}

void SyncListener::deactivate()
{
  nudge_.stop();
  cancelHealthTimers();
  setHealth(SyncHealth::off);
}

void SyncListener::cancelHealthTimers()
{
  watchdog_.stop();
  pulse_.stop();
}

// Nudges that come before the timer fires collapse into one catch-up, which carries the latest
// reason.
void SyncListener::nudge(const QString& reason)
{
  if (!active() || paused_) return;
  // Brings back the health timers when neither is running, so that the pulse goes on after a spell
  // in which it was not scheduled.
  if (!pulse_.isActive() && !watchdog_.isActive()) armHealthTimers();
  nudgeReason_ = reason;
  nudge_.start(kNudgeMs);
}

void SyncListener::schedulePulse(qint64 ms) { pulse_.start(ms); }

// Waits about 30 s during the first five minutes of a degraded spell and about 60 s after that,
// with up to 20 % added or taken away so that tills do not all ask together. A random 0 gives
// 30000 * 0.8 = 24000 ms, and one near 1 gives almost 36000 ms.
qint64 SyncListener::degradedIntervalMs()
{
  const bool early = !degradedSince_ || degradedSince_->msecsTo(Clock::now()) <= 300'000;
  const double base = early ? 30'000 : 60'000;
  std::uniform_real_distribution<double> r(0.0, 1.0);
  const double jittered = std::round(base * (1 + 0.2 * (2 * r(random_) - 1)));
  return std::max<qint64>(0, static_cast<qint64>(jittered));
}

// Chooses the timers from the socket's state. With the socket up, the degraded spell ends and only
// the slow pulse runs; when already degraded, the pulse runs at the shorter interval; otherwise
// the watchdog starts too, giving the socket time to return before the health drops.
void SyncListener::armHealthTimers()
{
  watchdog_.stop();
  if (!active() || paused_) return;
  if (socketUp_) {
    degradedSince_.reset();
    // A catch-up under way keeps its own health, and runCatchUp() sets the final one when it ends.
    if (health_ != SyncHealth::catchingUp) setHealth(SyncHealth::live);
    schedulePulse(kLivePulseMs);
    return;
  }
  if (health_ == SyncHealth::degraded) {
    schedulePulse(degradedIntervalMs());
    return;
  }
  watchdog_.start(kWatchdogMs);
  schedulePulse(kLivePulseMs);
}

void SyncListener::onSocket()
{
  const bool previous = socketUp_;
  // Updated before the early return, so the value stays right while the feed is off or paused.
  socketUp_ = realtime_ && realtime_->isConnected();
  if (!active() || paused_) return;
  armHealthTimers();
  if (socketUp_ && !previous) nudge(QStringLiteral("reconnect"));
}

void SyncListener::onEvent(const OrderChangedEvent& event)
{
  if (!active() || paused_) return;
  const auto t = cursorTime(event.cursor);
  // Before the first catch-up no branch is known, so there is no saved time to compare with and
  // the event nudges.
  const std::optional<QString> saved =
      lastBranch_ ? std::optional<QString>(cursorOf(*lastBranch_)) : std::optional<QString>();
  const auto c = cursorTime(saved);
  // An echo of what the feed already brought.
  if (t && c && *t < c->addMSecs(-2000)) return;
  // Reached also when either time is missing, since an event that cannot be placed may be new.
  // With a saved cursor at 12:00:10, an event at 12:00:07 was dropped above, while one at 12:00:08
  // gets here.
  nudge(QStringLiteral("event"));
}

void SyncListener::onConnectivity(ConnectivitySource::Status status)
{
  const auto previous = std::exchange(lastLink_, status);
  // Only a change from no link to some link counts. The first report has nothing to compare with,
  // and a switch between two working links is ignored.
  if (!previous || *previous != ConnectivitySource::Status::none || status == ConnectivitySource::Status::none) return;
  if (realtime_) realtime_->reconnectNow();
  nudge(QStringLiteral("connectivity"));
}

// Lets one catch-up run at a time. A call during a run waits for that run and shares its outcome,
// and asks for one more run afterwards, because the change behind it may have come after the page
// was read.
QCoro::Task<void> SyncListener::catchUp(QString reason)
{
  if (!active() || paused_) co_return;
  if (std::shared_ptr<Flight> running = inFlight_) {
    // However many calls arrive during the run, they lead to a single further run with the last
    // reason given.
    rerun_ = true;
    rerunReason_ = reason;
    if (!running->done) co_await qCoro(&running->notifier, &AsyncNotifier::fired);
    if (running->error) std::rethrow_exception(running->error);
    co_return;
  }
  auto flight = std::make_shared<Flight>();
  inFlight_ = flight;
  QPointer<SyncListener> self(this);
  try {
    co_await runCatchUp(std::move(reason));
  } catch (...) {
    flight->error = std::current_exception();
  }
  flight->done = true;
  // inFlight_ is cleared before the waiting calls wake, so none of them can find the finished run
  // still registered.
  if (self) self->finishFlight();
  emit flight->notifier.fired();
  if (flight->error) std::rethrow_exception(flight->error);
}

void SyncListener::finishFlight()
{
  // Must come before the next run is spawned: that run starts at once and would otherwise join the
  // finished flight instead of starting its own.
  inFlight_.reset();
  const bool again = std::exchange(rerun_, false);
  const QString reason = std::exchange(rerunReason_, QString());
  // A further run wanted during a pause is dropped here, as resume() nudges one anyway.
  if (!again || !active() || paused_) return;
  spawned(this, false, reason);
}

QCoro::Task<void> SyncListener::runCatchUp(QString reason)
{
  const QString branch = currentBranch();
  if (branch.isEmpty() || token().isEmpty()) co_return;
  QPointer<SyncListener> self(this);
  setHealth(SyncHealth::catchingUp);
  std::exception_ptr error;
  try {
    if (lastBranch_ && *lastBranch_ != branch) {
      // After a change of branch, the new branch's cursor from an earlier visit is thrown away,
      // which forces a full load below. The etag and the pulse cursor belonged to the other branch
      // and must not be compared with this one.
      clearCursor(branch);
      pulseEtag_.reset();
      pulseOrdersCursor_.reset();
    }
    lastBranch_ = branch;
    // The outbox goes first, so that the changes read afterwards can already include its effect.
    // The wait is bounded, and a failure or a timeout is reported without stopping the catch-up.
    if (const std::shared_ptr<OutboxReplay> replay = replay_) {
      try {
        (void)co_await withTimeout(syncReplayed(replay), kReplayLimitMs);
      } catch (...) {
        reportCaught(u"the outbox replay before a catch-up");
      }
      if (!self) co_return;
    }
    // Checked again because the feed may have been stopped or switched off during the replay.
    if (active()) {
      const QString cursor = cursorOf(branch);
      if (!cursor.isEmpty() && !cursorTooOld(branch)) co_await deltaLoop(branch, cursor, reason);
      else co_await fullLoad(branch, reason);
    }
  } catch (...) {
    // Kept until the end, so that the health leaves catchingUp even when the run fails.
    error = std::current_exception();
  }
  if (!self) co_return;
  // A socket that is down but has not yet set off the watchdog still counts as live; only a
  // recorded degraded spell makes it degraded.
  if (active()) setHealth(socketUp_ || !degradedSince_ ? SyncHealth::live : SyncHealth::degraded);
  else setHealth(halted_ ? SyncHealth::halted : SyncHealth::off);
  if (error) std::rethrow_exception(error);
}

void SyncListener::emitDelta(OrderDelta delta) { emit orderDelta(delta); }

// Reads the changes page by page and saves the cursor after each one, so an interrupted run goes
// on from the last finished page.
QCoro::Task<void> SyncListener::deltaLoop(QString branch, QString cursor, QString reason)
{
  QPointer<SyncListener> self(this);
  bool emitted = false;
  QString next = cursor;
  for (int page = 0;; ++page) {
    // Bounds a server that keeps announcing more pages; past the limit one full load replaces the
    // rest.
    if (page >= kMaxPages) {
      co_await fullLoad(branch, reason + QStringLiteral("/too-many"));
      co_return;
    }
    QString since = next;
    if (page == 0) {
      // The first page always reads the last 2 s again, from no order on.
      if (const auto t = cursorTime(next)) since = formatCursorTime(t->addMSecs(-2000)) + QLatin1Char('|');
    }
    const QPointer<HttpHelper> http = http_;
    if (!http) co_return;
    const HttpQuery query{{QStringLiteral("since"), since},
                          {QStringLiteral("branch_id"), branch},
                          {QStringLiteral("limit"), QStringLiteral("200")}};
    const HttpResult r = co_await http->getDataWithToken(token(), QStringLiteral("/store/order/changes"), query);
    if (!self) co_return;
    // The pause is not tested, so a run already under way finishes its pages.
    if (!started_ || !flag() || unsupportedUntil_ || halted_) co_return;
    if (!r) {
      const auto status = syncStatusOf(r);
      // Without a status the cursor is left alone, and a later run asks from the same place.
      if (!status) co_return;
      if (handleTerminal(*status)) co_return;
      // The server no longer accepts this cursor, so it is removed before the full load; if that
      // load fails, the next catch-up does not send it again.
      if (*status == 410 || *status == 422) {
        clearCursor(branch);
        co_await fullLoad(branch, reason + QStringLiteral("/cursor-invalid"));
      }
      co_return;
    }
    const std::optional<SyncJson> body = syncUnwrap(r.data());
    OrderDelta delta;
    delta.reason = reason;
    std::optional<QString> nextCursor;
    bool more = false;
    if (body) {
      const auto rows = body->find("data");
      if (rows != body->end() && rows->is_array())
        for (const auto& row : *rows) {
          if (!row.is_object()) continue;
          // A row without an id cannot be matched to an order and is left out.
          const auto id = syncText(row, "id");
          if (id && !id->isEmpty()) delta.changed.push_back(row);
        }
      const auto removed = body->find("removed");
      if (removed != body->end() && removed->is_array())
        for (const auto& item : *removed) {
          const SyncJson& value = item.is_object() ? item.value("id", SyncJson()) : item;
          // A bare id may be a number or a text; anything else names no order.
          std::optional<QString> id;
          if (value.is_string()) id = QString::fromStdString(value.get<std::string>());
          else if (value.is_number_integer() || value.is_number_unsigned()) id = QString::fromStdString(value.dump());
          if (id && !id->isEmpty()) delta.removed << *id;
        }
      nextCursor = syncText(*body, "next_cursor");
      const auto m = body->find("has_more");
      more = m != body->end() && ((m->is_boolean() && m->get<bool>()) || (m->is_number() && m->get<double>() == 1));
    }
    if (!delta.changed.empty() || !delta.removed.isEmpty()) {
      // Handed out before the cursor is saved: if the till stops in between, the page is read
      // again rather than lost. A listener may destroy this object in response, hence the check
      // after it.
      emitDelta(delta);
      emitted = true;
      if (!self) co_return;
    }
    if (nextCursor && !nextCursor->isEmpty()) {
      saveCursor(branch, *nextCursor);
      next = *nextCursor;
    } else {
      touchCursor(branch);
    }
    if (more) continue;
    // The pulse saw another cursor, yet the feed brought nothing. Taking over the pulse's cursor
    // stops each later pulse from finding the same difference and starting another empty run.
    if (!emitted && pulseOrdersCursor_ && *pulseOrdersCursor_ != next && reason == u"pulse")
      saveCursor(branch, *pulseOrdersCursor_);
    co_return;
  }
}

// Handles the statuses that end the feed for now, and returns true when it did. A 404 suspends it
// for a fixed time and asks listeners for a full reload; a 401 or 403 halts it until start() is
// called again.
bool SyncListener::handleTerminal(int status)
{
  if (status == 404) {
    unsupportedUntil_ = Clock::now().addMSecs(kUnsupportedMs);
    nudge_.stop();
    cancelHealthTimers();
    // The extra second makes sure the period has ended when the timer fires; fired early, active()
    // would still be false and this single-shot retry would be spent.
    unsupportedRetry_.start(kUnsupportedMs + 1000);
    OrderDelta full;
    full.fullLoad = true;
    full.reason = QStringLiteral("unsupported");
    emitDelta(full);
    setHealth(SyncHealth::off);
    return true;
  }
  if (status == 401 || status == 403) {
    halted_ = true;
    nudge_.stop();
    cancelHealthTimers();
    setHealth(SyncHealth::halted);
    return true;
  }
  return false;
}

// Asks for the pulse first, so the saved cursor is from before the listeners reload. A change made
// in between is then read again by the next delta instead of being missed. Without a pulse nothing
// is emitted or saved.
QCoro::Task<void> SyncListener::fullLoad(QString branch, QString reason)
{
  QPointer<SyncListener> self(this);
  // The etag is ignored because a 304 would bring no cursor to start from.
  const std::optional<SyncPulse> beat = co_await fetchPulse(true);
  if (!self || !beat || !active()) co_return;
  OrderDelta full;
  full.fullLoad = true;
  full.reason = reason;
  emitDelta(full);
  if (!self) co_return;
  // The fallback keeps the saved cursor non-empty, since an empty one would lead to another full
  // load.
  saveCursor(branch, beat->ordersCursor.value_or(kEpochCursor));
  pulseOrdersCursor_ = beat->ordersCursor;
  emit pulse(*beat);
}

// None stands both for "unchanged" (304) and for a failure, so callers treat the two alike. The
// request goes through the plain client because it needs its own header and the etag of the
// answer.
QCoro::Task<std::optional<SyncPulse>> SyncListener::fetchPulse(bool ignoreEtag)
{
  const QString branch = currentBranch();
  const QString bearer = token();
  const QPointer<HttpHelper> http = http_;
  if (branch.isEmpty() || bearer.isEmpty() || !http) co_return std::nullopt;
  QPointer<SyncListener> self(this);
  HttpRequestOptions request = HttpCallOptions{}.request("GET", QStringLiteral("/store/sync/pulse"),
                                                         http->tokenHeaders(bearer), {},
                                                         HttpQuery{{QStringLiteral("branch_id"), branch}});
  if (!ignoreEtag && pulseEtag_) request.headers.set("If-None-Match", *pulseEtag_);
  const HttpResult r = co_await http->client().send(std::move(request));
  if (!self) co_return std::nullopt;
  const auto status = syncStatusOf(r);
  if (status == 304) co_return std::nullopt;
  if (!r) {
    if (status) handleTerminal(*status);
    co_return std::nullopt;
  }
  if (const auto etag = r.response().header("etag"); etag && !etag->isEmpty()) pulseEtag_ = *etag;
  const std::optional<SyncJson> body = syncUnwrap(r.data());
  if (!body) co_return std::nullopt;
  co_return SyncPulse::fromJson(*body);
}

// Fetches the pulse, passes it on, and catches up when no cursor is saved or the server's differs
// from it.
QCoro::Task<void> SyncListener::pulseTick()
{
  if (!active() || paused_) co_return;
  QPointer<SyncListener> self(this);
  const std::optional<SyncPulse> beat = co_await fetchPulse(false);
  if (!self || !active() || paused_) co_return;
  if (beat) {
    emit pulse(*beat);
    if (!self) co_return;
    const QString branch = currentBranch();
    if (!branch.isEmpty()) {
      const QString saved = cursorOf(branch);
      if (saved.isEmpty() || (beat->ordersCursor && *beat->ordersCursor != saved)) {
        // Remembered before the catch-up, because deltaLoop() compares it with the cursor it
        // reaches.
        pulseOrdersCursor_ = beat->ordersCursor;
        co_await catchUp(QStringLiteral("pulse"));
        if (!self) co_return;
      }
    }
  }
  // The timer is single-shot, so this line keeps the pulse going, at the pace that suits the
  // socket's state now.
  if (active() && !paused_) schedulePulse(socketUp_ ? kLivePulseMs : degradedIntervalMs());
}

// Writes UTC with six digits of fraction: 45 ms becomes ".045000Z".
QString SyncListener::formatCursorTime(const QDateTime& at)
{
  const QDateTime utc = at.toUTC();
  const QDate d = utc.date();
  const QTime t = utc.time();
  // Qt keeps milliseconds: the microseconds are always zero here.
  return QStringLiteral("%1-%2-%3T%4:%5:%6.%7Z")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'))
      .arg(t.hour(), 2, 10, QLatin1Char('0'))
      .arg(t.minute(), 2, 10, QLatin1Char('0'))
      .arg(t.second(), 2, 10, QLatin1Char('0'))
      .arg(t.msec() * 1000, 6, 10, QLatin1Char('0'));
}

// Takes the time before the bar, or the whole text when there is no bar. None for a missing, empty
// or unreadable cursor.
std::optional<QDateTime> SyncListener::cursorTime(const std::optional<QString>& cursor)
{
  if (!cursor || cursor->isEmpty()) return std::nullopt;
  const qsizetype bar = cursor->indexOf(QLatin1Char('|'));
  return syncParseInstant(bar < 0 ? *cursor : cursor->left(bar));
}

// Prefers "v" and falls back to "updated_at" in milliseconds since the epoch. A number 7.9 gives 7
// and a text "7" gives 7, while a text "7.5" is no whole number and leads to the timestamp.
std::optional<qint64> SyncListener::versionOf(const SyncJson& row)
{
  if (row.is_object()) {
    const auto v = row.find("v");
    if (v != row.end() && v->is_number()) return syncWhole(row, "v");
    bool ok = false;
    const qint64 n = (v != row.end() && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString())
                         .toLongLong(&ok, 10);
    if (ok) return n;
  }
  return versionOfTimestamp(syncText(row, "updated_at"));
}

std::optional<qint64> SyncListener::versionOfTimestamp(const std::optional<QString>& text)
{
  if (!text || text->isEmpty()) return std::nullopt;
  const auto at = syncParseInstant(*text);
  if (!at) return std::nullopt;
  return at->toMSecsSinceEpoch();
}

// Accepts both row shapes, a flat "table_id" first and then the "id" of a nested "table". An empty
// id counts as none.
std::optional<QString> SyncListener::tableIdOf(const SyncJson& row)
{
  if (auto id = syncText(row, "table_id"); id && !id->isEmpty()) return id;
  if (row.is_object()) {
    const auto table = row.find("table");
    if (table != row.end() && table->is_object())
      if (auto id = syncText(*table, "id"); id && !id->isEmpty()) return id;
  }
  return std::nullopt;
}

}  // namespace vel
