/*
 * Keeps the queue of orders that need approval and makes the alarm follow it. Orders enter through
 * offer, one at a time, or syncPending, as a list; both skip resolved ids, pass an id already
 * queued to replaceAt and ring for a new one. resolve takes an order out and remembers its id, and
 * an emptied queue ends both the alarm and the snooze. Snooze and hold are separate gates: ring
 * starts the sound only when neither is in force.
 */
#include "features/orders/presentation/new_order_alert_controller.h"

#include <QtCore/QHash>

#include <algorithm>

#include "features/sounds/pos_sound_service.h"

namespace vel {
namespace {

QString alertIdOf(const Orders& o) { return o.id.value_or(QString()); }

// Whether `stamp` is a later time than `than`; an absent or unreadable one is not.
bool alertStampNewer(const std::optional<QString>& stamp, const std::optional<QString>& than) {
  // False is the answer whenever the two times can't be compared, so in doubt replaceAt keeps the
  // queued full copy.
  if (!stamp || !than) return false;
  const QDateTime a = QDateTime::fromString(stamp->trimmed(), Qt::ISODateWithMs);
  const QDateTime b = QDateTime::fromString(than->trimmed(), Qt::ISODateWithMs);
  return a.isValid() && b.isValid() && a > b;
}

}  // namespace

NewOrderAlertController::NewOrderAlertController(PosSoundService& sounds, QObject* parent)
    : QObject(parent), sounds_(&sounds), snoozeTimer_(this)
{
  snoozeTimer_.setSingleShot(true);
  snoozeTimer_.setInterval(kSnoozeMs);
  connect(&snoozeTimer_, &ClockTimer::timeout, this, [this] {
    // The deadline goes first: ring() does nothing while snoozed() is true, so a timer firing
    // slightly early would otherwise stay silent.
    snoozedUntil_.reset();
    if (!queue_.empty() && !held_) ring();
    emit changed();
  });
}

std::optional<Orders> NewOrderAlertController::current() const
{
  if (queue_.empty()) return std::nullopt;
  return queue_.front();
}

bool NewOrderAlertController::visible() const { return !queue_.empty() && !snoozed() && !held_; }

QString NewOrderAlertController::currentId() const { return queue_.empty() ? QString() : alertIdOf(queue_.front()); }

bool NewOrderAlertController::snoozed() const { return snoozedUntil_ && Clock::now() < *snoozedUntil_; }

int NewOrderAlertController::indexOf(const QString& id) const
{
  for (std::size_t i = 0; i < queue_.size(); ++i)
    if (alertIdOf(queue_[i]) == id) return int(i);
  return -1;
}

void NewOrderAlertController::replaceAt(std::size_t at, const Orders& order)
{
  // The scan and the counts bring slim rows: one that is not newer leaves a
  // queued full copy, so the banner and the accept sheet keep its items.
  const Orders& queued = queue_[at];
  // Queued full copy stamped 10:00:05: a slim row stamped 10:00:05 is dropped, one stamped
  // 10:00:06 replaces it.
  if (order.isSlim && !queued.isSlim && !alertStampNewer(order.updatedAt, queued.updatedAt)) return;
  queue_[at] = order;
}

void NewOrderAlertController::complete(const Orders& full)
{
  if (full.isSlim || !full.id) return;
  const int at = indexOf(*full.id);
  if (at < 0 || !queue_[std::size_t(at)].isSlim) return;
  // The full copy can show that the order was dealt with since the slim row came, so it then
  // leaves the queue.
  if (!full.needsApproval()) {
    resolve(*full.id);
    return;
  }
  queue_[std::size_t(at)] = full;
  emit changed();
}

void NewOrderAlertController::ring()
{
  // An order that arrives during a snooze or a hold is queued without sound; the timer or
  // release() rings for it later.
  if (snoozed() || held_) return;
  if (sounds_) sounds_->startNewOrderAlarm();
}

void NewOrderAlertController::silence()
{
  // Ending the snooze as well lets the next order ring at once instead of waiting out the rest of
  // the old two minutes.
  snoozeTimer_.stop();
  snoozedUntil_.reset();
  if (sounds_) sounds_->stopNewOrderAlarm();
}

void NewOrderAlertController::markResolved(const QString& id)
{
  // A repeated id moves to the newest end, so the cap drops the ids resolved longest ago: the
  // 301st pushes out the first.
  resolved_.removeAll(id);
  resolved_.append(id);
  while (resolved_.size() > kMaxResolved) resolved_.removeFirst();
}

void NewOrderAlertController::offer(const std::optional<Orders>& order)
{
  if (!order || !order->id || order->id->isEmpty()) return;
  const QString id = *order->id;
  // The id is remembered even if the order was never queued, so an older copy arriving later is
  // refused below.
  if (!order->needsApproval()) {
    resolve(id);
    return;
  }
  if (isResolved(id)) return;
  const int at = indexOf(id);
  if (at < 0) {
    queue_.push_back(*order);
    ring();
  } else {
    replaceAt(std::size_t(at), *order);
  }
  emit changed();
}

void NewOrderAlertController::syncPending(const std::vector<Orders>& orders, bool complete)
{
  // Later duplicates replace earlier ones; the first position is kept.
  QStringList ids;
  // The pointers lead into `orders` and are used only within this call.
  QHash<QString, const Orders*> pending;
  for (const Orders& o : orders) {
    if (!o.id || o.id->isEmpty() || !o.needsApproval()) continue;
    if (!pending.contains(*o.id)) ids.append(*o.id);
    pending.insert(*o.id, &o);
  }
  bool changedAny = false;
  if (complete) {
    const std::size_t before = queue_.size();
    std::erase_if(queue_, [&](const Orders& o) { return !pending.contains(alertIdOf(o)); });
    changedAny = queue_.size() != before;
  }
  bool added = false;
  for (const QString& id : ids) {
    if (isResolved(id)) continue;
    const int at = indexOf(id);
    if (at < 0) {
      queue_.push_back(*pending.value(id));
      added = true;
    } else {
      replaceAt(std::size_t(at), *pending.value(id));
    }
    changedAny = true;
  }
  if (added) {
    // The banner shows the oldest waiting order.
    std::stable_sort(queue_.begin(), queue_.end(), [](const Orders& a, const Orders& b) {
      // Stamps are compared as text, a missing one sorts first, and equal ones keep their places.
      return a.createdAt.value_or(QString()) < b.createdAt.value_or(QString());
    });
    ring();
  }
  if (queue_.empty()) silence();
  if (changedAny) emit changed();
}

void NewOrderAlertController::resolve(const QString& orderId)
{
  if (orderId.isEmpty()) return;
  markResolved(orderId);
  const std::size_t before = queue_.size();
  std::erase_if(queue_, [&](const Orders& o) { return alertIdOf(o) == orderId; });
  if (queue_.empty()) silence();
  if (queue_.size() != before) emit changed();
}

void NewOrderAlertController::snooze()
{
  // Set before the signal, so visible() is already false for its listeners; snoozing again starts
  // a full new period.
  snoozedUntil_ = Clock::now().addMSecs(kSnoozeMs);
  if (sounds_) sounds_->stopNewOrderAlarm();
  snoozeTimer_.start(kSnoozeMs);
  emit changed();
}

void NewOrderAlertController::hold()
{
  held_ = true;
  if (sounds_) sounds_->stopNewOrderAlarm();
  emit changed();
}

void NewOrderAlertController::release()
{
  // Cleared before ring(), which refuses to sound while held_ is set.
  held_ = false;
  if (!queue_.empty() && !snoozed()) ring();
  emit changed();
}

void NewOrderAlertController::clear()
{
  queue_.clear();
  resolved_.clear();
  held_ = false;
  silence();
  emit changed();
}

}  // namespace vel
