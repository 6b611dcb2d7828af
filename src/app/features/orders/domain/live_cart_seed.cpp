/*
 * Holds the cart as one state value and changes it by building a whole new state and passing it to
 * setState, which swaps it in and emits changed once. Listeners therefore never see a
 * half-restored cart. A restore copies chosen fields into a fresh state, so whatever is not
 * copied, such as the table id, stays at its default.
 */
#include "features/orders/domain/live_cart_seed.h"

namespace vel {

namespace {
bool seedFilled(const std::optional<QString>& v) { return v && !v->trimmed().isEmpty(); }

ParkedCartsContext& parkedCartsAppContext()
{
  static ParkedCartsContext context;
  return context;
}
}  // namespace

const ParkedCartsContext& ParkedCartsContext::app() { return parkedCartsAppContext(); }
void ParkedCartsContext::install(ParkedCartsContext context) { parkedCartsAppContext() = context; }

void LiveCartSeed::setState(LiveCartSeedState state)
{
  // An equal state is dropped without a signal, so listeners such as the autosave are not woken
  // for nothing.
  if (state == state_) return;
  state_ = std::move(state);
  emit changed();
}

void LiveCartSeed::flushKitchenNotesForSubmit()
{
  const QString note = state_.kitchenNote.trimmed();
  // A blank field leaves the notes already in the draft as they are; it does not clear them.
  if (note.isEmpty()) return;
  LiveCartSeedState s = state_;
  s.draft.notes = note;
  setState(std::move(s));
}

void LiveCartSeed::resetAfterOrderCompleted() { setState(LiveCartSeedState{}); }

bool LiveCartSeed::restoreParkedCart(const SelectedOrderModel& parked, const std::optional<Customer>& customer,
                                     double couponDiscount)
{
  if (hasLines() || parked.products.empty()) return false;
  LiveCartSeedState s;
  SelectedOrderModel& d = s.draft;
  for (const auto& line : parked.products) d.products.push_back(line.copy());
  d.orderType = parked.orderType;
  d.method = parked.method;
  d.paymentStatus = parked.paymentStatus;
  d.notes = parked.notes;
  d.paymentNotes = parked.paymentNotes;
  d.badger = parked.badger;
  s.kitchenNote = parked.notes.value_or(QString());
  s.badgerNumber = parked.badger.value_or(QString());
  // A parked form carries no approved discount; whatever it holds needs
  // its approval asked again, so it is not copied.
  if (parked.orderType == u"delivery") {
    // The address goes over only with both coordinates. One with a latitude but no longitude is
    // dropped whole, while the phone, contact name, notes and fee are still copied.
    if (parked.deliveryAddress && parked.deliveryLat && parked.deliveryLng) {
      d.deliveryAddress = parked.deliveryAddress;
      d.deliveryLat = parked.deliveryLat;
      d.deliveryLng = parked.deliveryLng;
    }
    d.deliveryPhone = parked.deliveryPhone;
    d.deliveryContactName = parked.deliveryContactName;
    d.deliveryNotes = parked.deliveryNotes;
    d.deliveryFee = parked.deliveryFee;
    // An unset flag becomes true for a delivery; a stored false stays false.
    d.isCod = parked.isCod.value_or(true);
  }
  // The discount follows its code: with a blank code, a couponDiscount of 5 is ignored and the
  // state keeps 0.
  if (seedFilled(parked.couponCode)) {
    d.couponCode = parked.couponCode;
    s.couponDiscount = couponDiscount;
  }
  // A customer without a usable id is not attached; the id and name held in the parked draft are
  // used instead.
  if (customer && seedFilled(customer->id)) {
    s.customer = customer;
    d.customerId = customer->id;
    d.customerName = customer->name;
  } else {
    d.customerId = parked.customerId;
    d.customerName = parked.customerName;
  }
  setState(std::move(s));
  return true;
}

}  // namespace vel
