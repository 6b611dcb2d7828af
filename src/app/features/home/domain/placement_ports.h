#pragma once
// What a placed or queued sale sets off beyond the main state, each behind a
// small interface the composition root hands the main state: the automatic
// kitchen ticket, the kitchen screens' ticket on the LAN, the card payment
// binding and the hold of later courses.
// Until their subsystems arrive the root passes the least forms below,
// which do nothing.
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "features/sale/cart_draft.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

namespace placed { struct Items; }
struct KitchenFirePlan;

// The kitchen ticket printed for a restaurant without a kitchen display.
class KitchenAutoTicket {
 public:
  virtual ~KitchenAutoTicket() = default;
  // After an online placement (order id, display number and the placed
  // order's items) or an offline save (`offline`, no ids, no items). Not
  // awaited; errors stay inside.
  virtual void afterPlaced(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                           const std::optional<QString>& orderNo, const std::vector<placed::Items>* items,
                           bool offline) = 0;
};

// The ticket the kitchen screens on the shop's network fetch from the till.
class LanKitchenTicket {
 public:
  virtual ~LanKitchenTicket() = default;
  // After an online placement (the back end's order id and display number)
  // or an offline save (`offline`, neither), with the fire plan the sale was
  // placed with. Never fails.
  virtual void recordPlaced(const SelectedOrderModel& snapshot, const std::optional<KitchenFirePlan>& plan,
                            bool offline, const std::optional<QString>& orderId,
                            const std::optional<QString>& orderNo) = 0;
};

// Binds an approved card charge held for the cart to the order it paid.
class CardPaymentBinding {
 public:
  virtual ~CardPaymentBinding() = default;
  virtual QCoro::Task<void> onOrderPlaced(QString clientOrderId, QString method,
                                          std::optional<QString> serverOrderId) = 0;
};

// Holds every course after the first of a just-placed order.
class LaterCourseHolds {
 public:
  virtual ~LaterCourseHolds() = default;
  virtual void autoHoldLaterCourses(const QString& orderId, const std::vector<SelectOrderProductModel>& lines) = 0;
};

class NoKitchenAutoTicket final : public KitchenAutoTicket {
 public:
  void afterPlaced(const SelectedOrderModel&, const std::optional<QString>&, const std::optional<QString>&,
                   const std::vector<placed::Items>*, bool) override {}
};

class NoCardPaymentBinding final : public CardPaymentBinding {
 public:
  QCoro::Task<void> onOrderPlaced(QString clientOrderId, QString method,
                                  std::optional<QString> serverOrderId) override;
};

class NoLaterCourseHolds final : public LaterCourseHolds {
 public:
  void autoHoldLaterCourses(const QString&, const std::vector<SelectOrderProductModel>&) override {}
};

}  // namespace vel
