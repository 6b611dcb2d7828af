/*
 * Keeps the last quickly cleared cart for a limited time and can hand it back once. The timeout, a
 * dismissal and undo() all end in dismiss(), so the record and its timer go together.
 */
#include "features/cart/presentation/panel/cart_clear_undo.h"

#include "features/cart/presentation/order_details_cubit.h"

namespace vel {

CartClearUndo::CartClearUndo(QObject* parent) : QObject(parent)
{
  timer_.setSingleShot(true);
  connect(&timer_, &ClockTimer::timeout, this, &CartClearUndo::dismiss);
}

void CartClearUndo::offer(const std::optional<Customer>& customer, SelectedOrderModel cartCopy, double couponValue)
{
  timer_.stop();
  pending_ = CartClearRecord{std::move(cartCopy), customer, couponValue};
  timer_.start(kUndoMs);
  emit pendingChanged();
}

void CartClearUndo::dismiss()
{
  timer_.stop();
  if (!pending_) return;
  pending_.reset();
  emit pendingChanged();
}

bool CartClearUndo::undo(OrderDetailsCubit* cart)
{
  // Copied out first because dismiss() empties pending_; the restore below works on this copy.
  std::optional<CartClearRecord> record = pending_;
  dismiss();
  if (!record || !cart) return false;
  return cart->restoreParkedCart(record->cart, record->customer, record->couponValue);
}

}  // namespace vel
