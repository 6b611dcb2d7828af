/*
 * Turns cashier actions into stored audit events and uploads the signed-in user's share. The
 * action methods build metadata and hand over to record(), which appends to the stored list and
 * starts flush() without waiting for it. flush() sends batches through sendBatch() and removes
 * settled ids from a freshly read list; a failure starts the retry timer, which calls flush()
 * again. No copy of the events is held between calls: the preference is the only source, and
 * pending_ is just a count of it. flushing_ keeps two uploads from overlapping.
 */
#include "features/offline_sync/data/risk_event_queue.h"

#include <QtCore/QPointer>

#include <cmath>

#include "core/async/async.h"
#include "core/errors/failures.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/uuid_v4.h"
#include "features/offline_sync/domain/retry_backoff.h"
#include "features/shift/domain/shift_guard.h"

namespace vel {
namespace {

using RiskJson = nlohmann::ordered_json;

// Reads a field leniently, so an id stored as the number 42 comes back as "42". A missing key and
// a null both give none; other kinds, such as true or an object, come back as their JSON text.
std::optional<QString> riskText(const RiskJson& j, const char* key) {
  if (!j.contains(key)) return std::nullopt;
  const auto& v = j[key];
  if (v.is_null()) return std::nullopt;
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<long long>());
  return QString::fromStdString(v.dump());
}

RiskJson riskOptional(const std::optional<QString>& s) { return s ? RiskJson(s->toStdString()) : RiskJson(); }

// An empty id becomes none here, so later checks need only ask whether a value is present.
std::optional<QString> riskNonEmpty(const std::optional<QString>& s) {
  if (!s || s->isEmpty()) return std::nullopt;
  return s;
}

struct RiskSignedIn {
  std::optional<QString> storeId;
  std::optional<QString> userId;
};

// Read from the cache on each call, so a change of user takes effect at the next call. Both ids
// stay none when nobody is signed in.
RiskSignedIn riskSignedIn(const CacheHelper& prefs) {
  RiskSignedIn out;
  const auto login = CachingData::getCachedUserData(prefs);
  if (login && login->user) {
    out.storeId = riskNonEmpty(login->user->storeId);
    out.userId = riskNonEmpty(login->user->id);
  }
  return out;
}

// The queue may go while an upload it started is on its way.
QCoro::Task<void> riskDetachedFlush(QPointer<RiskEventQueue> queue) {
  // The task is started and not awaited, so nobody would receive an exception from it; that is why
  // it is caught and reported here.
  if (!queue) co_return;
  try {
    co_await queue->flush();
  } catch (...) {
    reportCaught(u"uploading the risk events");
  }
}

QCoro::Task<bool> riskFlushDone(QPointer<RiskEventQueue> queue) {
  if (queue) co_await queue->flush();
  co_return true;
}

}  // namespace

// The time is written as local time without a zone, and fromJson() reads such text back as local
// time. The sign and the full precision of the amount are kept here; only the request body changes
// them.
RiskJson QueuedRiskEvent::toJson() const {
  RiskJson j = RiskJson::object();
  j["client_event_id"] = clientEventId.toStdString();
  j["type"] = type.toStdString();
  j["occurred_at"] = occurredAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
  j["store_id"] = riskOptional(storeId);
  j["user_id"] = riskOptional(userId);
  j["amount"] = amount ? RiskJson(*amount) : RiskJson();
  j["order_id"] = riskOptional(orderId);
  j["shift_id"] = riskOptional(shiftId);
  j["branch_id"] = riskOptional(branchId);
  j["approver_id"] = riskOptional(approverId);
  j["device_id"] = riskOptional(deviceId);
  j["metadata"] = metadata ? *metadata : RiskJson();
  return j;
}

QueuedRiskEvent QueuedRiskEvent::fromJson(const RiskJson& j) {
  QueuedRiskEvent e;
  e.clientEventId = riskText(j, "client_event_id").value_or(QString());
  e.type = riskText(j, "type").value_or(QString());
  const auto at = riskText(j, "occurred_at");
  // The form with milliseconds is tried first, then plain ISO. An event whose time is missing or
  // unreadable is kept and takes the current time.
  QDateTime parsed = at ? QDateTime::fromString(*at, Qt::ISODateWithMs) : QDateTime();
  if (!parsed.isValid() && at) parsed = QDateTime::fromString(*at, Qt::ISODate);
  e.occurredAt = parsed.isValid() ? parsed : Clock::now();
  e.storeId = riskText(j, "store_id");
  e.userId = riskText(j, "user_id");
  if (j.contains("amount") && j["amount"].is_number()) e.amount = j["amount"].get<double>();
  e.orderId = riskText(j, "order_id");
  e.shiftId = riskText(j, "shift_id");
  e.branchId = riskText(j, "branch_id");
  e.approverId = riskText(j, "approver_id");
  e.deviceId = riskText(j, "device_id");
  if (j.contains("metadata") && j["metadata"].is_object()) e.metadata = j["metadata"];
  return e;
}

// Unlike the stored form, absent and empty values are left out instead of being sent as null, and
// the time goes up in UTC with a trailing Z.
RiskJson QueuedRiskEvent::toRequestBody() const {
  RiskJson j = RiskJson::object();
  j["client_event_id"] = clientEventId.toStdString();
  j["type"] = type.toStdString();
  j["occurred_at"] = occurredAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
  // Sent without a sign and rounded to two decimals through text: -12.346 becomes 12.35.
  if (amount) j["amount"] = QString::number(std::fabs(*amount), 'f', 2).toDouble();
  const std::pair<const char*, const std::optional<QString>*> texts[] = {
      {"order_id", &orderId}, {"shift_id", &shiftId}, {"branch_id", &branchId},
      {"approver_id", &approverId}, {"device_id", &deviceId}};
  for (const auto& [key, value] : texts)
    if (*value && !(*value)->isEmpty()) j[key] = (*value)->toStdString();
  if (metadata && metadata->is_object() && !metadata->empty()) j["metadata"] = *metadata;
  return j;
}

RiskEventQueue::RiskEventQueue(HttpHelper& http, CacheHelper& prefs, ShiftGuard& shift, QObject* parent)
    : QObject(parent), http_(http), prefs_(prefs), shift_(&shift), retry_(std::make_unique<ClockTimer>()) {
  // Single shot: each failed upload has to schedule the next try itself, through scheduleRetry().
  retry_->setSingleShot(true);
  connect(retry_.get(), &ClockTimer::timeout, this, [this] { riskDetachedFlush(this); });
}

qint64 RiskEventQueue::retryInMs() const { return retry_->isActive() ? retry_->remainingMs() : -1; }

// Both signed-in ids must be present before comparing. Otherwise, with nobody signed in, an event
// recorded without ids would match, as two empty optionals are equal.
bool RiskEventQueue::isMine(const QueuedRiskEvent& e) const {
  const auto me = riskSignedIn(prefs_);
  return me.storeId && me.userId && e.storeId == me.storeId && e.userId == me.userId;
}

void RiskEventQueue::setPending(int n) {
  // Listeners hear only real changes, so callers may set the same count repeatedly.
  if (n == pending_) return;
  pending_ = n;
  emit pendingChanged();
}

// Returns the events of every user in stored order, which is oldest first because record() appends
// at the end.
std::vector<QueuedRiskEvent> RiskEventQueue::readAll() const {
  std::vector<QueuedRiskEvent> out;
  const auto text = prefs_.getDataString(QString::fromLatin1(kPreference));
  if (!text || text->trimmed().isEmpty()) return out;
  // Parsing with exceptions off gives a discarded value for broken text; that is not an array, so
  // it takes the same way out as valid JSON of another kind.
  const RiskJson list = RiskJson::parse(text->toStdString(), nullptr, false);
  if (!list.is_array()) return {};
  for (const auto& item : list) {
    if (!item.is_object()) continue;
    QueuedRiskEvent e = QueuedRiskEvent::fromJson(item);
    // The id is what flush() uses to remove an event once it is settled, so an entry without one
    // is not taken up.
    if (e.clientEventId.isEmpty() || e.type.isEmpty()) continue;
    out.push_back(std::move(e));
  }
  return out;
}

// Must run before the preference is overwritten or removed, since it reads the old text from
// there. A blank or readable value leaves the copy set aside earlier untouched.
void RiskEventQueue::keepUnreadableAside() {
  const auto text = prefs_.getDataString(QString::fromLatin1(kPreference));
  if (!text || text->trimmed().isEmpty()) return;
  if (RiskJson::parse(text->toStdString(), nullptr, false).is_array()) return;
  prefs_.putString(QString::fromLatin1(kUnreadablePreference), *text);
}

// Replaces the whole stored list, so callers pass everything that should remain, other users'
// events included. The pending count is worked out in the same pass and covers only the signed-in
// user: 5 stored events with 2 from someone else give 3.
void RiskEventQueue::writeAll(const std::vector<QueuedRiskEvent>& events) {
  keepUnreadableAside();
  if (events.empty()) {
    prefs_.removeData(QString::fromLatin1(kPreference));
    setPending(0);
    return;
  }
  RiskJson list = RiskJson::array();
  int mine = 0;
  for (const auto& e : events) {
    list.push_back(e.toJson());
    if (isMine(e)) ++mine;
  }
  prefs_.putString(QString::fromLatin1(kPreference), QString::fromStdString(list.dump()));
  setPending(mine);
}

// Recounts from the store without writing, for instance after another user signs in. If reading
// fails, the last known count is returned.
int RiskEventQueue::refreshPending() {
  try {
    int mine = 0;
    for (const auto& e : readAll())
      if (isMine(e)) ++mine;
    setPending(mine);
  } catch (...) {
    reportCaught(u"counting the risk events");
  }
  return pending_;
}

QCoro::Task<void> RiskEventQueue::record(QString type, RiskJson metadata, std::optional<double> amount,
                                         std::optional<QString> approverId, std::optional<QString> orderId) {
  // There is no co_await in this body, so the read, the append and the write finish before other
  // work on the thread can touch the list.
  try {
    QueuedRiskEvent e;
    e.clientEventId = generateUuidV4();
    e.type = type;
    e.occurredAt = Clock::now().toLocalTime();
    const auto me = riskSignedIn(prefs_);
    e.storeId = me.storeId;
    e.userId = me.userId;
    e.amount = amount;
    e.orderId = orderId;
    // shift_ is a QPointer and turns null when the guard is destroyed. A failure to read the
    // shift, or the device id below, only leaves that field absent; the event is still stored.
    if (shift_) {
      try {
        e.shiftId = riskNonEmpty(shift_->activeShiftId());
      } catch (...) {
        reportCaught(u"reading the shift for a risk event");
      }
    }
    e.branchId = riskNonEmpty(prefs_.getDataString(QStringLiteral("branchId")));
    e.approverId = approverId;
    try {
      e.deviceId = riskNonEmpty(http_.deviceId());
    } catch (...) {
      reportCaught(u"reading the device id for a risk event");
    }
    if (metadata.is_object()) e.metadata = metadata;
    // The limit counts all users' events together. With 500 stored, the new one makes 501 and the
    // one at the front goes.
    auto events = readAll();
    events.push_back(std::move(e));
    while (int(events.size()) > kMaxEvents) events.erase(events.begin());
    writeAll(events);
  } catch (...) {
    // An event that could not be stored starts no upload.
    reportCaught(u"recording a risk event");
    co_return;
  }
  // If an upload is already running, this one returns at once and the new event stays stored for a
  // later flush.
  riskDetachedFlush(this);
}

QCoro::Task<void> RiskEventQueue::itemRemovedAfterPrint(QString itemName, std::optional<QString> lineId,
                                                        std::optional<QString> orderId, QString productId,
                                                        qint64 quantity, double amount) {
  RiskJson meta = RiskJson::object();
  meta["item_name"] = itemName.toStdString();
  meta["quantity"] = quantity;
  meta["product_id"] = productId.toStdString();
  if (lineId && !lineId->isEmpty()) meta["line_id"] = lineId->toStdString();
  co_await record(QStringLiteral("item_removed_after_print"), std::move(meta), amount, std::nullopt,
                  riskNonEmpty(orderId));
}

QCoro::Task<void> RiskEventQueue::priceOverride(std::optional<QString> approverId, QString itemName,
                                                std::optional<QString> orderId, std::optional<QString> productId,
                                                std::optional<QString> reason, double newPrice, double oldPrice) {
  RiskJson meta = RiskJson::object();
  meta["old_price"] = oldPrice;
  meta["new_price"] = newPrice;
  meta["product_id"] = riskOptional(productId);
  meta["item_name"] = itemName.toStdString();
  if (reason) meta["reason"] = reason->toStdString();
  // The amount is the size of the change: 50 to 42.5 and 42.5 to 50 both give 7.5. The direction
  // can be read only from old_price and new_price in the metadata.
  co_await record(QStringLiteral("price_override"), std::move(meta), std::fabs(oldPrice - newPrice), approverId,
                  orderId);
}

QCoro::Task<void> RiskEventQueue::manualDiscount(std::optional<QString> approverId,
                                                 std::optional<QString> discountType, std::optional<QString> orderId,
                                                 std::optional<QString> reason, std::optional<double> value,
                                                 std::optional<double> amount) {
  RiskJson meta = RiskJson::object();
  if (discountType) meta["discount_type"] = discountType->toStdString();
  if (value) meta["value"] = *value;
  if (reason) meta["reason"] = reason->toStdString();
  co_await record(QStringLiteral("manual_discount"), std::move(meta), amount, approverId, orderId);
}

QCoro::Task<void> RiskEventQueue::receiptReprinted(std::optional<double> amount, std::optional<QString> orderId,
                                                   std::optional<QString> orderNo, QString source) {
  RiskJson meta = RiskJson::object();
  if (orderNo) meta["order_no"] = orderNo->toStdString();
  meta["source"] = source.toStdString();
  co_await record(QStringLiteral("receipt_reprinted"), std::move(meta), amount, std::nullopt, orderId);
}

QCoro::Task<void> RiskEventQueue::drawerOpenedNoSale(RiskJson metadata) {
  co_await record(QStringLiteral("drawer_opened_no_sale"), std::move(metadata));
}

// Sorts the answer into three outcomes. For flush(), sent and dropped mean the same, the batch
// leaves the store; retry keeps it and ends the run.
QCoro::Task<RiskEventQueue::SendOutcome> RiskEventQueue::sendBatch(RiskJson events) {
  const QString token = http_.token();
  const QString path = QStringLiteral("/store/risk-events");
  HttpBody body = RiskJson{{"events", std::move(events)}};
  const HttpResult r = co_await http_.postDataWithToken(token, path, body);
  if (r) co_return SendOutcome::sent;
  const auto status = r.error().status();
  // No status means there is no HTTP answer to judge by, so the events are kept.
  if (!status) co_return SendOutcome::retry;
  // A 403 is final unless its code names one of the three conditions below. The code is taken from
  // "code", or from "error" when "code" is missing or null.
  if (*status == 403) {
    const RiskJson& b = r.error().body();
    std::optional<QString> code;
    if (b.is_object()) {
      code = riskText(b, "code");
      if (!code) code = riskText(b, "error");
    }
    if (code == QStringLiteral("pin_change_required") || code == QStringLiteral("device_pending") ||
        code == QStringLiteral("sync_only"))
      co_return SendOutcome::retry;
    co_return SendOutcome::dropped;
  }
  if (*status == 404 || *status == 422) co_return SendOutcome::dropped;
  // Any other failing status, such as 401 or 500, keeps the events.
  co_return SendOutcome::retry;
}

QCoro::Task<void> RiskEventQueue::flush() {
  if (flushing_) co_return;
  // Set before the first co_await, so a second call made during the upload sees it.
  flushing_ = true;
  // The till may close during an upload: what the answer would change is
  // then left as stored, for the next start to send.
  const QPointer<RiskEventQueue> self(this);
  try {
    const auto me = riskSignedIn(prefs_);
    if (me.storeId && me.userId) {
      // The events to send are fixed here for the whole run. 250 of them go up as batches of 100,
      // 100 and 50.
      std::vector<QueuedRiskEvent> mine;
      for (auto& e : readAll())
        if (isMine(e)) mine.push_back(std::move(e));
      bool stopped = false;
      for (std::size_t from = 0; from < mine.size(); from += kBatchSize) {
        RiskJson batch = RiskJson::array();
        QSet<QString> ids;
        for (std::size_t i = from; i < std::min(mine.size(), from + kBatchSize); ++i) {
          batch.push_back(mine[i].toRequestBody());
          ids.insert(mine[i].clientEventId);
        }
        const SendOutcome outcome = co_await sendBatch(std::move(batch));
        // The queue may have been destroyed during the wait, so no member may be touched before
        // this check, flushing_ included.
        if (!self) co_return;
        if (outcome == SendOutcome::retry) {
          ++failureStreak_;
          scheduleRetry();
          stopped = true;
          // Later batches are not tried after a failure. Batches settled earlier in this run have
          // already been removed, so the retry starts with the failed one.
          break;
        }
        // Read again: events recorded while the batch was on its way stay.
        auto rest = readAll();
        rest.erase(std::remove_if(rest.begin(), rest.end(),
                                  [&](const QueuedRiskEvent& e) { return ids.contains(e.clientEventId); }),
                   rest.end());
        writeAll(rest);
      }
      // A run without a failure resets the streak, even when there was nothing to send.
      if (!stopped) failureStreak_ = 0;
    }
  } catch (...) {
    reportCaught(u"uploading the risk events");
    if (!self) co_return;
    ++failureStreak_;
    scheduleRetry();
  }
  // Reached after success, failure and a run with nobody signed in alike, so flushed() says that
  // the run ended, not that the events went up.
  flushing_ = false;
  emit flushed();
}

QCoro::Task<void> RiskEventQueue::flushAndWait() {
  const QPointer<RiskEventQueue> self(this);
  // One deadline covers both phases: if the running upload takes 2 s, about 4 s are left for the
  // new one. If it uses up the whole time, no new upload is started.
  const qint64 deadline = Clock::nowMs() + 6000;
  while (self && self->flushing_ && Clock::nowMs() < deadline) co_await Clock::sleep(150);
  if (!self) co_return;
  const qint64 left = deadline - Clock::nowMs();
  if (left <= 0) co_return;
  try {
    co_await withTimeout(riskFlushDone(this), left);
  } catch (...) {
    reportCaught(u"uploading the risk events before leaving");
  }
}

// Restarts the timer, so at most one retry is waiting. Callers raise failureStreak_ first, so the
// delay is computed from 1 after the first failure.
void RiskEventQueue::scheduleRetry() {
  retry_->stop();
  retry_->start(computeBackoffDelay(failureStreak_, std::chrono::seconds(30), random_).count());
}

}  // namespace vel
