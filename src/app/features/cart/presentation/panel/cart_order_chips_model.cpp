/*
 * Decides which header chips the cart panel shows and what the table chip says. The view sets the
 * cart, order mode, table flags and preferences; each real change ends in refresh(), which
 * notifies the properties. The answers are worked out from those inputs on every read, so nothing
 * derived can go stale here.
 */
#include "features/cart/presentation/panel/cart_order_chips_model.h"

#include "core/i18n/app_i18n.h"
#include "core/vertical/vertical_gate.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/domain/fast_checkout.h"

namespace vel {

CartOrderChipsModel::CartOrderChipsModel(QObject* parent) : QObject(parent), props_(this)
{
  connect(&I18n::instance(), &I18n::localeChanged, this, &CartOrderChipsModel::refresh);
}

void CartOrderChipsModel::setCart(OrderDetailsCubit* cart)
{
  if (cart_ == cart) return;
  disconnect(cartConn_);
  cart_ = cart;
  if (cart_) cartConn_ = connect(cart_, &CubitBase::stateChanged, this, &CartOrderChipsModel::refresh);
  refresh();
}

void CartOrderChipsModel::setOrderMode(int mode)
{
  if (orderMode_ == mode) return;
  orderMode_ = mode;
  refresh();
}

void CartOrderChipsModel::setTableOrder(bool on)
{
  if (tableOrder_ == on) return;
  tableOrder_ = on;
  refresh();
}

void CartOrderChipsModel::setStoreHasTables(bool on)
{
  if (storeHasTables_ == on) return;
  storeHasTables_ = on;
  refresh();
}

void CartOrderChipsModel::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  refresh();
}

bool CartOrderChipsModel::tableChipAllowed(const CacheHelper* prefs, int orderMode, bool tableOrder)
{
  // With nobody signed in every module is on, and "table" is allowed.
  if (prefs) {
    if (!VerticalGate::tablesEnabled(*prefs)) return false;
    // The tables switch alone is not enough: the order types allowed for this store, which also
    // depend on its dine-in switch, must include "table".
    if (!OrderTypePolicy::allowedOrderTypes(VerticalGate::dineInEnabled(*prefs), VerticalGate::tablesEnabled(*prefs))
             .contains(QStringLiteral("table")))
      return false;
  }
  // Mode 2 is delivery, which has no table, and a till already serving a table order needs no chip
  // to pick one.
  return orderMode != 2 && !tableOrder;
}

bool CartOrderChipsModel::showTableChip() const
{
  if (!tableChipAllowed(prefs_, orderMode_, tableOrder_)) return false;
  // A table already chosen keeps its chip even while storeHasTables_ is false, as it is before the
  // floor is loaded.
  return tableActive() || storeHasTables_;
}

// Having no cart counts as having no customer, so the chip shows then too.
bool CartOrderChipsModel::showCustomerChip() const { return !cart_ || !cart_->attachedCustomer(); }

bool CartOrderChipsModel::tableActive() const { return cart_ && cart_->selectedTable().has_value(); }

QString CartOrderChipsModel::tableValue() const
{
  if (!tableActive()) return translate(QStringLiteral("cartPanel.table"));
  const CartTable& table = *cart_->selectedTable();
  const QString name = localizedCategoryName(LocalizedNames{table.nameAr, table.name, table.nameEn});
  // Some names do not read as a table on their own; those are put into the short table text, the
  // others are shown as they are.
  return fast_checkout::tableNameNeedsPrefix(name) ? translate(QStringLiteral("sell.tableShort"), {name}) : name;
}

}  // namespace vel
