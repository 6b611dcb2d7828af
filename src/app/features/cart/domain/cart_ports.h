#pragma once
// What the live cart asks of the subsystems around it: the add sound, the
// error notice, the risk event of a line the kitchen had already seen, the
// customer display, the LAN hub's table names, the recent customers and
// pinned notes, the server void of a line already on the server order, and
// the kitchen send that keeps the server lines' kitchen states.
// The base does nothing; the composition root installs the till's own
// (OrderDetailsCubit::setPorts) and a test gives its own.
#include <QtCore/QString>
#include <QCoroTask>

#include <optional>

#include "core/money/decimal.h"
#include "features/orders/data/models/customer_model.h"

namespace vel {

class KitchenSend;

class CartPorts {
 public:
  virtual ~CartPorts() = default;

  // Played before the line is added.
  virtual void playCartAdd() {}
  // A short error notice for the cashier (already translated).
  virtual void showError(const QString& text) { Q_UNUSED(text); }
  // A line the kitchen had already seen lost `quantity` units worth
  // `amount`; recorded as the risk event "item_removed_after_print".
  virtual void itemRemovedAfterPrint(const QString& itemName, const std::optional<QString>& serverItemId,
                                     const std::optional<QString>& orderId, const QString& productId,
                                     qint64 quantity, const Decimal& amount)
  {
    Q_UNUSED(itemName); Q_UNUSED(serverItemId); Q_UNUSED(orderId); Q_UNUSED(productId);
    Q_UNUSED(quantity); Q_UNUSED(amount);
  }
  // True while the main state places this cart as an order: the cashier's
  // edits are refused then, so the order placed is the cart on screen.
  virtual bool placingOrder() const { return false; }
  // After every state the cart emits (the customer display follows it).
  virtual void cartChanged() {}
  // The names kitchen tickets give the table.
  virtual void noteTable(const QString& tableId, const QString& nameAr, const QString& nameEn)
  {
    Q_UNUSED(tableId); Q_UNUSED(nameAr); Q_UNUSED(nameEn);
  }
  // Puts the customer first in the signed-in store's recent customers.
  virtual void rememberCustomer(const Customer& customer) { Q_UNUSED(customer); }
  // The customer's pinned note from the back end, trimmed; none when it has
  // none or the request failed.
  virtual QCoro::Task<std::optional<QString>> pinnedNote(QString customerId)
  {
    Q_UNUSED(customerId);
    co_return std::nullopt;
  }
  // A server line (found again by its identity) is to keep only
  // `keepQuantity` units: the till voids it on the server order, with a
  // manager's approval when the server asks for one, and on success drops it
  // from the cart (OrderDetailsCubit::dropServerLine) and adds the kept units
  // back as a new local line. Nothing changes in the cart before that.
  virtual void reduceServerLine(quint64 lineIdentity, qint64 keepQuantity)
  {
    Q_UNUSED(lineIdentity); Q_UNUSED(keepQuantity);
  }
  // The till's kitchen send, which remembers the kitchen state of each
  // server line the cart loads; none: the states are not kept (a held line
  // then reads as sent).
  virtual KitchenSend* kitchenSend() { return nullptr; }
};

}  // namespace vel
