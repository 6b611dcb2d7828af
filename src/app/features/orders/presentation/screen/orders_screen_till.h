#pragma once
// What the orders screen asks of the till beyond the orders list: the
// store's currency and kitchen screens, the signed-in user's history scope,
// the delivery tab, the order details (dialog or the side panel's embedded
// form), the accept sheet, the collect action, the kitchen screens'
// presence and the paper kitchen ticket, the back end for the complaints
// tab, the cashier's questions and the notices. The composition
// root implements the ports and serves one OrdersScreenTill (QML:
// OrdersScreenTill) that the screen's models QML makes take as `till`.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "features/delivery/data/delivery_sources.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/presentation/screen/order_card_kitchen_print.h"

namespace vel {

class HttpHelper;
class OrderDetailsDialog;
class OrdersListCubit;
class StoreCapabilities;
class VoDialogPresenter;

class OrdersScreenPorts {
 public:
  virtual ~OrdersScreenPorts() = default;
  virtual QString currencyCode() = 0;
  virtual bool kitchenScreens() = 0;
  // Only this shift's and unfinished orders may be seen.
  virtual bool historyScoped() = 0;
  // The store profile's delivery module flag: whether the delivery tab
  // shows while the screen has no delivery settings.
  virtual bool deliveryTab() = 0;
  // The delivery settings each screen keeps a holder of (none: the flag
  // above alone decides), and the store capabilities it follows.
  virtual std::shared_ptr<DeliveryRepository> deliveryRepository() { return nullptr; }
  virtual StoreCapabilities* capabilities() { return nullptr; }
  // The order details dialog over the screen.
  virtual void openDetails(const Orders& order) = 0;
  // The details form for the side panel, owned by `parent`.
  virtual OrderDetailsDialog* embedDetails(const Orders& order, QObject* parent) = 0;
  virtual void approve(const Orders& order) = 0;
  virtual void collect(const Orders& order) = 0;
  // The branch's kitchen screens are known to be offline; the till object's
  // kitchenPresenceChanged tells of every change.
  virtual bool kitchenUnreachable() = 0;
  // What a card's "Print ticket" prints through.
  virtual KitchenTicketParts kitchenTickets() = 0;
  virtual HttpHelper& http() = 0;
  virtual std::shared_ptr<VoDialogPresenter> dialogs() = 0;
  virtual void notice(const QString& text, bool error) = 0;
};

class OrdersScreenTill : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")

 public:
  // Both outlive the till object.
  OrdersScreenTill(OrdersListCubit& list, OrdersScreenPorts& ports, QObject* parent = nullptr)
      : QObject(parent), list_(list), ports_(ports) {}
  OrdersListCubit& list() const { return list_; }
  OrdersScreenPorts& ports() const { return ports_; }

 signals:
  void kitchenPresenceChanged();

 private:
  OrdersListCubit& list_;
  OrdersScreenPorts& ports_;
};

}  // namespace vel
