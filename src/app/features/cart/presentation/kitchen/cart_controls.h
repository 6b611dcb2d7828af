#pragma once
// What the cart's views read, as the cart feature names it: the open cart,
// the store currency and the table order (each made by the composition
// root when first read), and the kitchen send and pay-bar actions (null
// until the root has made them with their ports; it keeps them, this only
// points at them). QML: CartControls.
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "core/currency/currency_cubit.h"
#include "features/cart/presentation/cart_line_options.h"
#include "features/cart/presentation/kitchen/cart_actions.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/tables/presentation/table_order_cubit.h"

namespace vel {

// Where the holders come from: the composition root.
class CartViewSources {
 public:
  virtual ~CartViewSources() = default;
  virtual OrderDetailsCubit* openCart() = 0;
  virtual CurrencyCubit* storeCurrency() = 0;
  virtual TableOrderCubit* tableOrderHolder() = 0;
};

class CartControls : public QObject {
  Q_OBJECT
  Q_PROPERTY(vel::OrderDetailsCubit* cart READ cart CONSTANT)
  Q_PROPERTY(vel::CurrencyCubit* currency READ currency CONSTANT)
  Q_PROPERTY(vel::TableOrderCubit* tableOrder READ tableOrder CONSTANT)
  Q_PROPERTY(vel::CartKitchenSend* kitchen READ kitchen NOTIFY changed)
  Q_PROPERTY(vel::CartActions* actions READ actions NOTIFY changed)
  // A line's tap into the options sheet; null until the root has made it.
  Q_PROPERTY(vel::CartLineOptions* lineOptions READ lineOptions NOTIFY changed)

 public:
  explicit CartControls(CartViewSources& sources) : sources_(sources) {}

  OrderDetailsCubit* cart() { return sources_.openCart(); }
  CurrencyCubit* currency() { return sources_.storeCurrency(); }
  TableOrderCubit* tableOrder() { return sources_.tableOrderHolder(); }
  CartKitchenSend* kitchen() const { return kitchen_; }
  CartActions* actions() const { return actions_; }
  CartLineOptions* lineOptions() const { return lineOptions_; }
  void setLineOptions(CartLineOptions* lineOptions) {
    lineOptions_ = lineOptions;
    emit changed();
  }
  void set(CartKitchenSend* kitchen, CartActions* actions) {
    kitchen_ = kitchen;
    actions_ = actions;
    emit changed();
  }

 signals:
  void changed();

 private:
  CartViewSources& sources_;
  QPointer<CartKitchenSend> kitchen_;
  QPointer<CartActions> actions_;
  QPointer<CartLineOptions> lineOptions_;
};

}  // namespace vel
