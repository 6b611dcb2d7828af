#pragma once
// The header chips of the cart panel: the table chip that seats the cart at
// a free table, and the add-customer chip while no customer is attached.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "core/currency/currency_cubit.h"
#include "core/helpers/cache_helper.h"
#include "core/state/property_changes.h"
#include "features/cart/presentation/order_details_cubit.h"

namespace vel {

class CartOrderChipsModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::OrderDetailsCubit* cart READ cart WRITE setCart NOTIFY cartChanged)
  Q_PROPERTY(int orderMode READ orderMode WRITE setOrderMode NOTIFY orderModeChanged)
  Q_PROPERTY(bool tableOrder READ tableOrder WRITE setTableOrder NOTIFY tableOrderChanged)
  // Some zone of the floor has a table (false until the floor is loaded).
  Q_PROPERTY(bool storeHasTables READ storeHasTables WRITE setStoreHasTables NOTIFY storeHasTablesChanged)
  // The till's preference store (the view gives Prefs), whose signed-in user
  // switches the tables off or on; without one the chips answer as for
  // nobody signed in.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)
  Q_PROPERTY(bool showTableChip READ showTableChip NOTIFY showTableChipChanged)
  Q_PROPERTY(bool showCustomerChip READ showCustomerChip NOTIFY showCustomerChipChanged)
  Q_PROPERTY(bool tableActive READ tableActive NOTIFY tableActiveChanged)
  Q_PROPERTY(QString tableValue READ tableValue NOTIFY tableValueChanged)

 public:
  explicit CartOrderChipsModel(QObject* parent = nullptr);

  OrderDetailsCubit* cart() const { return cart_; }
  void setCart(OrderDetailsCubit* cart);
  int orderMode() const { return orderMode_; }
  void setOrderMode(int mode);
  bool tableOrder() const { return tableOrder_; }
  void setTableOrder(bool on);
  bool storeHasTables() const { return storeHasTables_; }
  void setStoreHasTables(bool on);
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);

  bool showTableChip() const;
  bool showCustomerChip() const;
  bool tableActive() const;
  QString tableValue() const;

  // The table chip may show for the store of `prefs` (none: nobody signed
  // in) and mode at all.
  static bool tableChipAllowed(const CacheHelper* prefs, int orderMode, bool tableOrder);

 signals:
  void cartChanged();
  void orderModeChanged();
  void tableOrderChanged();
  void storeHasTablesChanged();
  void prefsChanged();
  void showTableChipChanged();
  void showCustomerChipChanged();
  void tableActiveChanged();
  void tableValueChanged();

 private:
  void refresh() { props_.notify(); }
  QPointer<OrderDetailsCubit> cart_;
  QPointer<CacheHelper> prefs_;
  QMetaObject::Connection cartConn_;
  int orderMode_ = 1;
  bool tableOrder_ = false;
  bool storeHasTables_ = false;
  PropertyChanges props_;
};

}  // namespace vel
