#pragma once
// The live cart as parking, recalling and autosaving see it: the cart
// draft with the attached customer, the coupon discount and the kitchen-note
// and call-number fields. It is the first form of the till's live cart and
// grows into it with lines, pricing and offers.
#include "features/orders/domain/live_cart.h"

namespace vel {

struct LiveCartSeedState {
  SelectedOrderModel draft;
  std::optional<Customer> customer;
  double couponDiscount = 0;
  QString kitchenNote;
  QString badgerNumber;
  bool operator==(const LiveCartSeedState&) const = default;
};

class LiveCartSeed final : public LiveCart {
  Q_OBJECT

 public:
  using LiveCart::LiveCart;

  const LiveCartSeedState& state() const { return state_; }
  // Replaces the cart as it stands.
  void setState(LiveCartSeedState state);

  const SelectedOrderModel& draft() const override { return state_.draft; }
  const std::optional<Customer>& customer() const override { return state_.customer; }
  double couponDiscount() const override { return state_.couponDiscount; }
  QString badgerNumberField() const override { return state_.badgerNumber; }
  QString kitchenNoteField() const override { return state_.kitchenNote; }
  void flushKitchenNotesForSubmit() override;
  void resetAfterOrderCompleted() override;
  bool restoreParkedCart(const SelectedOrderModel& draft, const std::optional<Customer>& customer,
                         double couponDiscount) override;

 private:
  LiveCartSeedState state_;
};

}  // namespace vel
