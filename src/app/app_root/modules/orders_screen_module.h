#pragma once
// The orders screen (the main screen's "orders" pane): its way to the till
// (QML: OrdersScreenTill) over the orders list, the order details dialog and
// its embedded form, the accept sheet, the kitchen screens' presence and the
// kitchen printers, the store's settings and the back end the complaints
// tab reads.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/delivery_module.h"
#include "app_root/modules/orders_alerts_module.h"
#include "app_root/modules/orders_module.h"
#include "app_root/modules/printing_module.h"
#include "app_root/till_core.h"
#include "features/orders/presentation/screen/orders_screen_till.h"

namespace vel {

class OrdersScreenModule final : public TillModule {
 public:
  OrdersScreenModule(TillCore& core, OrdersModule& orders, OrdersAlertsModule& alerts, PrintingModule& printing,
                     DeliveryModule& delivery);
  ~OrdersScreenModule() override;

  void listSeams(RootSeams& out) const override;

  OrdersScreenTill& screenTill() { return *till_; }

 private:
  std::unique_ptr<KitchenTicketPorts> kitchenPorts_;
  std::unique_ptr<OrdersScreenPorts> ports_;
  std::unique_ptr<OrdersScreenTill> till_;
  QMetaObject::Connection kitchenPresence_;
};

struct OrdersScreenTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::OrdersScreenTill)
  QML_NAMED_ELEMENT(OrdersScreenTill)
  QML_SINGLETON
 public:
  static OrdersScreenTill* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<OrdersScreenTill>(engine); }
};

}  // namespace vel
