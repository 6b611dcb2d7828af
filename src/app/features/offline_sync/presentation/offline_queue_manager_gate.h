#pragma once
// The check the queue views run before they throw queued sales away or
// book store-less ones to the signed-in store. A queued sale may already
// have been paid at the till: unpaid sales need only the cashier's
// confirmation; paid ones need a manager's PIN, asked afresh every time
// (no earlier unlock stands in for it, and this one unlocks nothing
// else), and leave one audit event each in the risk event queue under the
// approving manager.
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "features/offline_sync/data/offline_order_store.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class RiskEventQueue;
class VoDialogPresenter;

// The manager unlock the gate asks through; the root's is the settings'
// manager gate over the till's approval prompt.
class ManagerUnlock {
 public:
  virtual ~ManagerUnlock() = default;
  // True once a manager's PIN was accepted ("order_void").
  virtual QCoro::Task<bool> require(QString titleAr, QString titleEn, QString detailAr, QString detailEn) = 0;
  virtual void relock() = 0;
  virtual std::optional<QString> lastApproverId() const = 0;
};

class OfflineQueueManagerGate {
 public:
  // All three outlive the gate.
  OfflineQueueManagerGate(VoDialogPresenter& dialogs, ManagerUnlock& manager, RiskEventQueue& risk);

  // Paid unless "paymentStatus" (any case) is "pending" or "unpaid"; a
  // sale without one counts as paid.
  static bool isPaid(const QueuedOrder& order);
  // The audit event's details of one sale.
  static nlohmann::ordered_json auditMetadata(const QueuedOrder& order, const QString& action);

  // False for an empty list; unpaid only: the cashier's confirmation;
  // with paid ones: the manager's PIN, then one event per paid sale.
  QCoro::Task<bool> approveDiscard(std::vector<QueuedOrder> orders);
  // True at once without paid sales; else the manager's PIN and one event
  // per paid sale.
  QCoro::Task<bool> approveAssign(std::vector<QueuedOrder> orders);

 private:
  QCoro::Task<bool> askManager(QString titleAr, QString titleEn, QString detailAr, QString detailEn);
  QCoro::Task<void> recordEach(std::vector<QueuedOrder> paid, QString action);

  QPointer<VoDialogPresenter> dialogs_;
  ManagerUnlock& manager_;
  QPointer<RiskEventQueue> risk_;
};

}  // namespace vel
