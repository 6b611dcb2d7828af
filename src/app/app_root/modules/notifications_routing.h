#pragma once
// Where an opened notification lands: each payload the push service emits
// (a tapped push, an opened inbox item) resolved to a target and opened on
// the main screen: the inbox, the orders pane (on its pending-approval
// filter, or with one order's details), or one of the till's fixed routes;
// and the orders this till places, whose pushes it does not show back.
#include <QtCore/QMetaObject>

#include "app_root/modules/home_module.h"
#include "app_root/modules/notifications_module.h"
#include "app_root/modules/orders_alerts_module.h"
#include "app_root/modules/orders_module.h"
#include "app_root/till_core.h"
#include "features/notifications/domain/notification_deep_link_router.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class NotificationsRoutingModule final : public TillModule {
 public:
  NotificationsRoutingModule(TillCore& core, NotificationsModule& notifications, HomeModule& home,
                             OrdersModule& orders, OrdersAlertsModule& alerts);
  ~NotificationsRoutingModule() override;

  void everyModuleMade() override;
  void listSeams(RootSeams& out) const override;

  void route(const PosNavTarget& target);

 private:
  void routePayload(const PushData& payload);
  QCoro::Task<void> openOrder(QString orderId);

  TillCore& core_;
  NotificationsModule& notifications_;
  HomeModule& home_;
  OrdersModule& orders_;
  OrdersAlertsModule& alerts_;
  QMetaObject::Connection deepLinks_;
  QMetaObject::Connection screenDrawn_;
  bool ownOrdersFollowed_ = false;
};

}  // namespace vel
