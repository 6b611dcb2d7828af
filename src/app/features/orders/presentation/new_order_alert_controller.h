#pragma once
// The orders waiting for a person at the till to accept them (online orders
// and orders held for approval), oldest first. It rings the new-order alarm
// while orders wait, remembers the orders that were dealt with so a late
// copy of one never rings again, and can be snoozed for two minutes or held
// quiet while the cashier works on one of them.
//
// Fed by the orders list's pending-approval scan (syncPending) and deltas,
// the main screen's realtime handler (offer, resolve) and the order actions
// (resolve). One per till, made by the composition root; a sign-out empties
// it (clear).
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include "core/time/clock.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

class PosSoundService;

class NewOrderAlertController : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool visible READ visible NOTIFY changed)
  Q_PROPERTY(int queueLength READ queueLength NOTIFY changed)
  Q_PROPERTY(QString currentId READ currentId NOTIFY changed)

 public:
  static constexpr int kMaxResolved = 300;
  static constexpr qint64 kSnoozeMs = 120'000;

  // `sounds` is the root's and outlives the controller.
  explicit NewOrderAlertController(PosSoundService& sounds, QObject* parent = nullptr);

  // A copy of the waiting orders, oldest first.
  std::vector<Orders> queue() const { return queue_; }
  // The first waiting order; none when nothing waits.
  std::optional<Orders> current() const;
  // Something waits and the alarm is neither snoozed nor held.
  bool visible() const;
  int queueLength() const { return int(queue_.size()); }
  QString currentId() const;
  bool snoozed() const;
  bool held() const { return held_; }
  const QStringList& resolvedIds() const { return resolved_; }

  // Queues an order that needs approval (replacing a queued copy in place),
  // or resolves one that no longer does.
  void offer(const std::optional<Orders>& order);
  // Merges a fetched list with the queue; `complete`: the list holds every
  // order that needs approval now, so queued orders missing from it go
  // (without being remembered as resolved: they may ring again).
  void syncPending(const std::vector<Orders>& orders, bool complete);
  // A full copy of a queued slim row takes its place; nothing when the order
  // is no longer queued.
  void complete(const Orders& full);
  // The order was dealt with: it goes and is never queued again.
  void resolve(const QString& orderId);
  void snooze();
  void hold();
  void release();
  void clear();

 signals:
  void changed();

 private:
  void ring();
  void silence();
  void markResolved(const QString& id);
  bool isResolved(const QString& id) const { return resolved_.contains(id); }
  int indexOf(const QString& id) const;
  void replaceAt(std::size_t at, const Orders& order);

  QPointer<PosSoundService> sounds_;
  std::vector<Orders> queue_;
  QStringList resolved_;
  std::optional<QDateTime> snoozedUntil_;
  ClockTimer snoozeTimer_;
  bool held_ = false;
};

}  // namespace vel
