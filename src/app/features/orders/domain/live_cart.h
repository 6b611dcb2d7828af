#pragma once
// What parking, recalling and autosaving a cart need of the screens around
// them: the live cart, the main screen's sell state and table service. The
// composition root makes the till's own holders into one ParkedCartsContext
// and registers it for QML; a test gives its own.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

#include "features/sale/cart_draft.h"
#include "features/orders/data/models/customer_model.h"

namespace vel {

class LiveCart : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual const SelectedOrderModel& draft() const = 0;
  virtual const std::optional<Customer>& customer() const = 0;
  virtual double couponDiscount() const = 0;
  // The call number the cashier typed for the order.
  virtual QString badgerNumberField() const = 0;
  virtual QString kitchenNoteField() const = 0;
  // The kitchen-note field, trimmed and not empty, becomes the order note.
  virtual void flushKitchenNotesForSubmit() = 0;
  // Empties the cart after a sale (or a park).
  virtual void resetAfterOrderCompleted() = 0;
  // False and no change when the cart has lines or `draft` has none.
  virtual bool restoreParkedCart(const SelectedOrderModel& draft, const std::optional<Customer>& customer,
                                 double couponDiscount) = 0;

  bool hasLines() const { return !draft().products.empty(); }

 signals:
  // After every change of the cart.
  void changed();
};

// The main screen's sell state.
class SellScreen {
 public:
  virtual ~SellScreen() = default;
  // 0 table service, 1 take-away, 2 delivery.
  virtual int sellMode() const = 0;
  virtual void setSellMode(int mode) = 0;
  virtual void setOrderType(const QString& type) = 0;
  // The store's fixed retail order type when it has one, else "take_away".
  virtual QString retailOrderType() const = 0;
  // True while an order is being placed.
  virtual bool isPlacingOrder() const = 0;
  virtual void resetPaymentFields() = 0;
};

class TableService {
 public:
  virtual ~TableService() = default;
  // A table is being served in table-order mode.
  virtual bool isServingTable() const = 0;
};

class CartAutosaver;
class ParkedCartStore;

// The till's holders for the views that QML creates (QML: ParkedCarts; the
// sheet, the chip and the autosaved cart's return take it as their
// `context`): the composition root makes one over its live cart and parked
// carts, a test makes one over its own, with only the parts it needs.
class ParkedCartsContext : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    LiveCart* cart = nullptr;
    SellScreen* sell = nullptr;
    TableService* tables = nullptr;
    CartAutosaver* autosaver = nullptr;
    ParkedCartStore* store = nullptr;
  };
  explicit ParkedCartsContext(QObject* parent = nullptr) : QObject(parent) {}
  explicit ParkedCartsContext(Parts parts, QObject* parent = nullptr) : QObject(parent), parts_(parts) {}

  LiveCart* cart() const { return parts_.cart; }
  SellScreen* sell() const { return parts_.sell; }
  TableService* tables() const { return parts_.tables; }
  CartAutosaver* autosaver() const { return parts_.autosaver; }
  ParkedCartStore* store() const { return parts_.store; }
  bool complete() const { return cart() && sell() && tables() && autosaver() && store(); }

 protected:
  // For a context that makes its parts itself, once they are made.
  void setParts(Parts parts) { parts_ = parts; }

 private:
  Parts parts_;
};

}  // namespace vel
