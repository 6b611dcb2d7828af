#pragma once
// The online orders that wait for the till, over every screen: the accept
// order sheet (QML: AcceptSheets), the order details dialog (QML:
// OrderDetailsDialogs) and the new-order banner (QML: NewOrderBanner) over
// the orders module's alert queue, with the receipt an accepted order may
// print, the kitchen copy and the main screen's orders pane.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/checkout_module.h"
#include "app_root/modules/home_module.h"
#include "app_root/modules/orders_module.h"
#include "app_root/modules/printing_module.h"
#include "app_root/modules/shift_module.h"
#include "app_root/till_core.h"
#include "features/orders/presentation/accept/accept_order_sheet_host.h"
#include "features/orders/presentation/details/order_details_dialog.h"
#include "features/orders/presentation/new_order_banner.h"

namespace vel {

class OrdersAlertsModule final : public TillModule {
 public:
  OrdersAlertsModule(TillCore& core, OrdersModule& orders, PrintingModule& printing, HomeModule& home,
                     CheckoutModule& checkout, ShiftModule& shift);
  ~OrdersAlertsModule() override;

  void listSeams(RootSeams& out) const override;

  AcceptOrderSheetHost& acceptSheets() { return *acceptSheets_; }
  OrderDetailsDialogHost& orderDetails() { return *detailsHost_; }
  // The orders whose kitchen copy prints now, for the dialog and the grid.
  KitchenCopyRuns& kitchenCopies() { return kitchenCopies_; }
  // The details dialog's kitchen printers and notices, which the grid's
  // kitchen ticket prints through too.
  OrderDetailsDialogPorts& detailsPorts() { return *detailsPorts_; }
  NewOrderBanner& banner() { return *banner_; }

 private:
  std::unique_ptr<AcceptOrderPorts> acceptPorts_;
  std::unique_ptr<NewOrderBannerPorts> bannerPorts_;
  std::unique_ptr<OrderDetailsDialogPorts> detailsPorts_;
  KitchenCopyRuns kitchenCopies_;
  std::unique_ptr<AcceptOrderSheetHost> acceptSheets_;
  std::unique_ptr<OrderDetailsDialogHost> detailsHost_;
  std::unique_ptr<NewOrderBanner> banner_;
  QMetaObject::Connection kitchenPresence_;
};

// The order details dialog the banner's Details (and later the orders
// screen) opens.
struct OrderDetailsDialogsForeign {
  Q_GADGET
  QML_FOREIGN(vel::OrderDetailsDialogHost)
  QML_NAMED_ELEMENT(OrderDetailsDialogs)
  QML_SINGLETON
 public:
  static OrderDetailsDialogHost* create(QQmlEngine* engine, QJSEngine*) {
    return servedToQml<OrderDetailsDialogHost>(engine);
  }
};

// The accept sheet the banner and the order cards open.
struct AcceptSheetsForeign {
  Q_GADGET
  QML_FOREIGN(vel::AcceptOrderSheetHost)
  QML_NAMED_ELEMENT(AcceptSheets)
  QML_SINGLETON
 public:
  static AcceptOrderSheetHost* create(QQmlEngine* engine, QJSEngine*) {
    return servedToQml<AcceptOrderSheetHost>(engine);
  }
};

// The banner of the oldest waiting order.
struct NewOrderBannerForeign {
  Q_GADGET
  QML_FOREIGN(vel::NewOrderBanner)
  QML_NAMED_ELEMENT(NewOrderBanner)
  QML_SINGLETON
 public:
  static NewOrderBanner* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<NewOrderBanner>(engine); }
};

}  // namespace vel
