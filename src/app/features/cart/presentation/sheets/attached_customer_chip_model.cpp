/*
 * Builds the customer chip's view from the cart and keeps it current. Changes of the cart or its
 * pricing lead to refresh, which computes the whole view again and announces it only when it
 * differs.
 */
#include "features/cart/presentation/sheets/attached_customer_chip_model.h"

#include "features/orders/presentation/points_cubit.h"

namespace vel {

AttachedCustomerChipView attachedCustomerChipView(const std::optional<Customer>& customer,
                                                  const std::optional<QString>& pinnedNote,
                                                  const std::optional<OfferEvaluation>& evaluation)
{
  AttachedCustomerChipView v;
  // Without a customer the view keeps its defaults, so a pinned note alone shows nothing.
  if (!customer) return v;
  v.shown = true;
  const CustomerListRow row = CustomerListRow::of(*customer, 0);
  v.name = row.name;
  v.initials = row.initials;
  v.color = row.color;
  v.textColor = row.textColor;
  if (evaluation && evaluation->points) {
    v.balance = QString::number(evaluation->points->balance);
    v.willEarn = evaluation->points->willEarn;
  } else {
    // Here willEarn stays 0, as only an offers answer with points can set it.
    v.balance = customer->pivot.points.toString();
  }
  v.pinnedNote = pinnedNote.value_or(QString()).trimmed();
  return v;
}

void AttachedCustomerChipModel::setCart(OrderDetailsCubit* cart)
{
  if (cart_ == cart) return;
  cart_ = cart;
  emit cartChanged();
  connectSources();
}

// QML may set the cart earlier; it is then only stored, and the links are made here.
void AttachedCustomerChipModel::componentComplete()
{
  complete_ = true;
  connectSources();
}

void AttachedCustomerChipModel::connectSources()
{
  if (!complete_) return;
  // Old links go first, so a replaced cart no longer triggers refreshes and none is connected
  // twice. A null cart just clears the view.
  disconnect(cartLink_);
  disconnect(pricingLink_);
  if (cart_) cartLink_ = connect(cart_, &CubitBase::stateChanged, this, &AttachedCustomerChipModel::refresh);
  // The offers answer's points arrive with the pricing's news.
  if (cart_) pricingLink_ = connect(&cart_->pricing(), &CartPricing::changed, this, &AttachedCustomerChipModel::refresh);
  refresh();
}

void AttachedCustomerChipModel::refresh()
{
  const AttachedCustomerChipView next =
      cart_ ? attachedCustomerChipView(cart_->attachedCustomer(), cart_->pinnedNote(),
                                       cart_->pricing().state().offerEvaluation)
            : AttachedCustomerChipView{};
  if (next == view_) return;
  view_ = next;
  emit viewChanged();
}

void AttachedCustomerChipModel::remove()
{
  if (cart_) cart_->removeAttachedCustomer();
}

}  // namespace vel
