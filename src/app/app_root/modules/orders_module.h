#pragma once
// The carts parked on this till (the cart's park action, the parked carts
// sheet and chip, and the sign-out), and what the sheet and chip and the
// autosaved cart's return work on (QML: ParkedCarts): the live cart, the
// main screen's sell state and tables, the autosaver and the store.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/cart_module.h"
#include "app_root/till_core.h"
#include "features/orders/data/parked_cart_store.h"
#include "features/orders/domain/live_cart.h"

namespace vel {

class OrdersModule final : public TillModule {
 public:
  OrdersModule(TillCore& core, CartModule& cart);
  ~OrdersModule() override;

  void everyModuleMade() override;
  void listSeams(RootSeams& out) const override;

  ParkedCartStore& parkedCarts() { return *parkedCarts_; }
  ParkedCartsContext& parkedCartsContext() { return *parkedContext_; }
  bool hasParkedCartsContext() const { return parkedContext_ != nullptr; }

 private:
  TillCore& core_;
  CartModule& cart_;
  std::unique_ptr<ParkedCartStore> parkedCarts_;
  // Over the store above and the sheets door, so it goes before them.
  std::unique_ptr<ParkedCartsContext> parkedContext_;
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

}  // namespace vel
