#pragma once
// The new-order alerts waiting for the cashier (online orders that arrived
// and were not yet looked at). They belong to the signed-in account: a
// sign-out drops them.
#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace vel {

class NewOrderAlerts : public QObject {
  Q_OBJECT
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingChanged)

 public:
  // One per till, made by the composition root.
  explicit NewOrderAlerts(QObject* parent = nullptr) : QObject(parent) {}

  int pendingCount() const { return static_cast<int>(pending_.size()); }
  QStringList pending() const { return pending_; }
  // An order id once; a repeated id is not alerted twice.
  void add(const QString& orderId);
  // Offers each of the orders, in order (a burst of new orders arrives
  // together: every one of them is alerted).
  void offerAll(const QStringList& orderIds);
  // The order was looked at or handled elsewhere: its alert goes.
  void resolve(const QString& orderId);
  void clear();

 signals:
  void pendingChanged();

 private:
  QStringList pending_;
};

}  // namespace vel
