#pragma once
// The cart's kitchen send and pay-bar actions as the cart's views read them:
// null until the composition root has made them with their ports, then the
// root's own objects (it keeps them; this only points at them).
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "features/cart/presentation/kitchen/cart_actions.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"

namespace vel {

class CartControls : public QObject {
  Q_OBJECT
  Q_PROPERTY(vel::CartKitchenSend* kitchen READ kitchen NOTIFY changed)
  Q_PROPERTY(vel::CartActions* actions READ actions NOTIFY changed)

 public:
  using QObject::QObject;

  CartKitchenSend* kitchen() const { return kitchen_; }
  CartActions* actions() const { return actions_; }
  void set(CartKitchenSend* kitchen, CartActions* actions) {
    kitchen_ = kitchen;
    actions_ = actions;
    emit changed();
  }

 signals:
  void changed();

 private:
  QPointer<CartKitchenSend> kitchen_;
  QPointer<CartActions> actions_;
};

}  // namespace vel
