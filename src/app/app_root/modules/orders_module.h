#pragma once
// The carts parked on this till (the cart's park action, the parked carts
// sheet and chip, and the sign-out), and what the sheet and chip and the
// autosaved cart's return work on (QML: ParkedCarts): the live cart, the
// main screen's sell state and tables, the autosaver and the store. And the
// till's one orders list (QML: OrdersList) with the new-order alert it feeds
// (QML: NewOrderAlerts).
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/cart_module.h"
#include "app_root/till_core.h"
#include "features/orders/data/parked_cart_store.h"
#include "features/orders/domain/live_cart.h"
#include "features/orders/presentation/course_picker.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {

class OrdersModule final : public TillModule {
 public:
  OrdersModule(TillCore& core, CartModule& cart);
  ~OrdersModule() override;

  void everyModuleMade() override;
  void rootViewMade() override;
  void listSeams(RootSeams& out) const override;

  ParkedCartStore& parkedCarts() { return *parkedCarts_; }
  ParkedCartsContext& parkedCartsContext() { return *parkedContext_; }
  bool hasParkedCartsContext() const { return parkedContext_ != nullptr; }

  OrdersListCubit& ordersList() { return *ordersList_; }
  // The course picker the cart line's course action opens.
  CoursePicker& coursePicker() { return *coursePicker_; }
  NewOrderAlertController& newOrderAlerts() { return *alerts_; }

 private:
  TillCore& core_;
  CartModule& cart_;
  // Fed by the list, so made before it and gone after it.
  std::unique_ptr<NewOrderAlertController> alerts_;
  std::unique_ptr<OrdersListCubit> ordersList_;
  std::unique_ptr<ParkedCartStore> parkedCarts_;
  // Over the store above and the sheets door, so it goes before them.
  std::unique_ptr<ParkedCartsContext> parkedContext_;
  std::unique_ptr<CourseCart> courseCart_;
  std::unique_ptr<CoursePicker> coursePicker_;
  QMetaObject::Connection courseRequests_;
  QMetaObject::Connection actionsResolveAlerts_;
  QMetaObject::Connection approvalsFollowSettings_;
  QMetaObject::Connection kitchenStatuses_;
};

// What the parked carts sheet and chip and the autosaved cart's return work
// on: the live cart, the sell state, the autosaver and the parked carts.
struct ParkedCartsForeign {
  Q_GADGET
  QML_FOREIGN(vel::ParkedCartsContext)
  QML_NAMED_ELEMENT(ParkedCarts)
  QML_SINGLETON
 public:
  static ParkedCartsContext* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ParkedCartsContext>(engine); }
};

// The till's orders list: rows, counts, filters and full copies.
struct OrdersListForeign {
  Q_GADGET
  QML_FOREIGN(vel::OrdersListCubit)
  QML_NAMED_ELEMENT(OrdersList)
  QML_SINGLETON
 public:
  static OrdersListCubit* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<OrdersListCubit>(engine); }
};

// The course picker of a cart line.
struct CoursePickerForeign {
  Q_GADGET
  QML_FOREIGN(vel::CoursePicker)
  QML_NAMED_ELEMENT(CoursePicker)
  QML_SINGLETON
 public:
  static CoursePicker* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<CoursePicker>(engine); }
};

// The orders waiting to be accepted, and the alarm they ring.
struct NewOrderAlertsForeign {
  Q_GADGET
  QML_FOREIGN(vel::NewOrderAlertController)
  QML_NAMED_ELEMENT(NewOrderAlerts)
  QML_SINGLETON
 public:
  static NewOrderAlertController* create(QQmlEngine* engine, QJSEngine*) {
    return servedToQml<NewOrderAlertController>(engine);
  }
};

}  // namespace vel
