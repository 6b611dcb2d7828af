// The cart's context: customer and pinned note, delivery drop-off, table and
// seats, the coupon a restore brings, and loading and resetting the cart.
#include <QCoroTask>

#include "core/observability/report_caught.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/orders/domain/table_order_cart_mapper.h"

namespace vel {

namespace {
// Missing and blank text become the same thing: "  gate 2 " gives "gate 2", while "   " gives no
// value. The delivery fields and the pinned note therefore never hold an empty string when they
// come through here.
std::optional<QString> contextTrimmedOrNone(const std::optional<QString>& v)
{
  if (!v) return std::nullopt;
  const QString t = v->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}
bool contextFilled(const std::optional<QString>& v) { return v && !v->trimmed().isEmpty(); }
}  // namespace

// --- customer ----------------------------------------------------------------

void OrderDetailsCubit::attachCustomer(const Customer& customer)
{
  if (refusesEdits()) return;
  attachedCustomer_ = customer;
  ports_->rememberCustomer(customer);
  cart_.customerId = customer.id;
  // The first name that is set wins, in the order name, nameAr, nameEn, and is stored trimmed.
  // With none set, the draft's name is cleared, so the previous customer's name cannot stay beside
  // the new id.
  std::optional<QString> name = customer.name ? customer.name : customer.nameAr ? customer.nameAr : customer.nameEn;
  cart_.customerName = name ? std::optional<QString>(name->trimmed()) : std::nullopt;
  // Emptied before the emission below, so listeners never read the previous customer's note next
  // to the new customer.
  pinnedNote_.reset();
  // A newer attach (or a removal) makes any pending note reply stale.
  const quint64 seq = ++pinnedSeq_;
  emitKind(OrderDetailsKind::CustomerAttachedState);
  // The task is not awaited: the customer shows at once, and the note arrives later with a second
  // CustomerAttachedState. A customer without an id has nothing to look up.
  if (customer.id && !customer.id->isEmpty())
    loadPinnedNote(QPointer<OrderDetailsCubit>(this), ports_, *customer.id, seq);
}

// Static, with its arguments taken by value, because the holder may be destroyed while the request
// is under way. The coroutine keeps its own copies of the id and the ports, and the QPointer turns
// null when the holder goes.
QCoro::Task<void> OrderDetailsCubit::loadPinnedNote(QPointer<OrderDetailsCubit> self,
                                                    std::shared_ptr<CartPorts> ports, QString customerId,
                                                    quint64 seq)
{
  std::optional<QString> note;
  try {
    note = co_await ports->pinnedNote(customerId);
  } catch (...) {
    // A failed lookup is only reported. The customer stays attached and the note stays empty, as
    // attachCustomer left it.
    reportCaught(u"loading the customer's pinned note");
    co_return;
  }
  // The holder is tested first, since the other checks read through it. If attaching A takes
  // number 1 and attaching B takes 2, A's late reply finds 2 and is dropped. The number also tells
  // apart two attaches of the same customer, which the id check below cannot.
  if (!self || self->isClosed() || seq != self->pinnedSeq_) co_return;
  if (!self->attachedCustomer_ || self->attachedCustomer_->id != customerId) co_return;
  self->pinnedNote_ = note ? contextTrimmedOrNone(note) : std::nullopt;
  self->emitKind(OrderDetailsKind::CustomerAttachedState);
}

void OrderDetailsCubit::removeAttachedCustomer()
{
  if (refusesEdits()) return;
  attachedCustomer_.reset();
  pinnedNote_.reset();
  ++pinnedSeq_;
  cart_.customerId.reset();
  cart_.customerName.reset();
  emitKind(OrderDetailsKind::CustomerAttachedState);
}

// --- delivery ----------------------------------------------------------------

void OrderDetailsCubit::setDeliveryDropoff(const QString& address, double lat, double lng)
{
  // The coordinates are stored as given, without a range check; hasValidDeliveryDropoff judges
  // them when asked.
  cart_.deliveryAddress = address.trimmed();
  cart_.deliveryLat = lat;
  cart_.deliveryLng = lng;
  emitKind(OrderDetailsKind::DeliveryDropoffUpdated);
}

void OrderDetailsCubit::setDeliveryDetails(const std::optional<QString>& contactName,
                                           const std::optional<QString>& feeText, std::optional<bool> isCod,
                                           const std::optional<QString>& notes, const std::optional<QString>& phone,
                                           const Decimal& feeAmount)
{
  // Every field is overwritten, so an argument left out or blank clears what the draft held
  // before.
  cart_.deliveryPhone = contextTrimmedOrNone(phone);
  cart_.deliveryContactName = contextTrimmedOrNone(contactName);
  cart_.deliveryNotes = contextTrimmedOrNone(notes);
  const auto fee = contextTrimmedOrNone(feeText);
  // The fee lives in two places: its text in the draft and its amount in the invoice. Only an
  // amount above zero counts, so "0.00" with amount 0 stores no text and sets the invoice's fee to
  // zero.
  const bool charged = feeAmount > Decimal();
  cart_.deliveryFee = charged && fee ? fee : std::nullopt;
  cart_.isCod = isCod;
  invoice().deliveryFee = charged ? feeAmount : Decimal();
  emitKind(OrderDetailsKind::DeliveryDropoffUpdated);
}

DeliveryDraft OrderDetailsCubit::deliveryDraft() const
{
  DeliveryDraft d;
  d.orderType = cart_.orderType;
  d.address = cart_.deliveryAddress;
  d.lat = cart_.deliveryLat;
  d.lng = cart_.deliveryLng;
  d.phone = cart_.deliveryPhone;
  d.contactName = cart_.deliveryContactName;
  d.notes = cart_.deliveryNotes;
  d.fee = cart_.deliveryFee;
  d.isCod = cart_.isCod;
  return d;
}

void OrderDetailsCubit::clearDeliveryDropoff(bool emitState)
{
  cart_.deliveryAddress.reset();
  cart_.deliveryLat.reset();
  cart_.deliveryLng.reset();
  cart_.deliveryPhone.reset();
  cart_.deliveryContactName.reset();
  cart_.deliveryNotes.reset();
  cart_.deliveryFee.reset();
  cart_.isCod.reset();
  invoice().deliveryFee = Decimal();
  // deleteAllOrder passes false because it ends with an emission of its own.
  if (emitState) emitKind(OrderDetailsKind::DeliveryDropoffUpdated);
}

bool OrderDetailsCubit::hasValidDeliveryDropoff() const
{
  // All three parts are required. Latitude 24.7 with longitude 46.7 passes, latitude 91 does not,
  // and the limits themselves are allowed. A NaN coordinate fails the comparisons and so counts as
  // invalid.
  if (!contextFilled(cart_.deliveryAddress) || !cart_.deliveryLat || !cart_.deliveryLng) return false;
  const double lat = *cart_.deliveryLat, lng = *cart_.deliveryLng;
  return lat >= -90 && lat <= 90 && lng >= -180 && lng <= 180;
}

bool OrderDetailsCubit::isCodDelivery() const
{
  // A delivery whose payment choice was never set counts as cash on delivery; restoreParkedCart
  // fills in the same default. Any other order type gives false, whatever isCod holds.
  return cart_.orderType == u"delivery" && cart_.isCod.value_or(true);
}

// --- table -------------------------------------------------------------------

void OrderDetailsCubit::selectNumUser(const QString& seats)
{
  seats_ = seats;
  emitKind(OrderDetailsKind::SelectNumUserState);
}

void OrderDetailsCubit::setTableDetails(const CartTable& table)
{
  tableLabel_ = table.nameAr;
  selectedTable_ = table;
  // Each language falls back to the plain name on its own, and to empty text when the table has
  // neither.
  const QString plain = table.name.value_or(QString());
  ports_->noteTable(table.id, table.nameAr.value_or(plain), table.nameEn.value_or(plain));
  emitKind(OrderDetailsKind::SetTableDetails);
}

// --- loading -----------------------------------------------------------------

std::vector<SelectOrderProductModel> OrderDetailsCubit::mergeCartProducts(
    std::vector<SelectOrderProductModel> base, const std::vector<SelectOrderProductModel>& extra)
{
  // Base lines keep their places, and an unmatched extra goes to the end. Since base grows along
  // the way, two equal extras also end up as one line.
  for (const auto& e : extra) {
    const QString key = e.lineKey();
    bool merged = false;
    for (auto& l : base) {
      if (l.lineKey() != key) continue;
      l.quantity += e.quantity;
      // The line's price is a total, so it is worked out anew from the base line's unit price: 2
      // and 1 pieces at 4.50 give 3 × 4.50 = 13.50, and a weight of 0.5 makes that 6.75.
      Decimal total = unitPriceOf(l) * Decimal(l.quantity);
      if (l.weight) total *= *l.weight;
      l.price = priceText(total);
      merged = true;
      break;
    }
    if (!merged) base.push_back(e);
  }
  return base;
}

void OrderDetailsCubit::hydrateTableOrder(const std::optional<Orders>& order, const CartTable& table,
                                          bool mergeLocalItems)
{
  cart_.orderType = QStringLiteral("table");
  cart_.tableId = table.id;
  const QString plain = table.name.value_or(QString());
  ports_->noteTable(table.id, table.nameAr.value_or(plain), table.nameEn.value_or(plain));
  // Without an order the table starts fresh: no server id, no notes and the status "placed".
  cart_.serverOrderId = order ? order->id : std::nullopt;
  cart_.notes = order ? order->notes : std::nullopt;
  cart_.status = order && order->status ? *order->status : QStringLiteral("placed");
  if (order && order->notes) setOrderNoteField(*order->notes);
  std::vector<SelectOrderProductModel> server = TableOrderCartMapper::fromOrderItems(order, ports_->kitchenSend());
  if (mergeLocalItems) {
    // Only local lines are carried over. The old server lines are left behind because the order
    // just loaded brings them again, and keeping both would count them twice.
    std::vector<SelectOrderProductModel> local;
    for (const auto& l : cart_.products)
      if (!l.isServerLine) local.push_back(l);
    cart_.products = mergeCartProducts(std::move(server), local);
  } else {
    cart_.products = std::move(server);
  }
  recalculateCartTotal();
  emitKind(OrderDetailsKind::HydrateTableOrderState);
}

void OrderDetailsCubit::linkPlacedOrder(const Orders& order)
{
  // Kept aside before the order's lines replace them, as the loop below reads the cashier's
  // details from here.
  std::vector<SelectOrderProductModel> before = std::move(cart_.products);
  cart_.serverOrderId = order.id;
  if (order.status) cart_.status = *order.status;
  cart_.products = TableOrderCartMapper::fromOrderItems(order, ports_->kitchenSend());
  // The order's lines carry what the back end keeps; what the cashier saw
  // on the lines just sent (add-ons, variant, course, a changed price) is
  // taken over from them, each cart line at most once, in cart order.
  std::vector<bool> taken(before.size(), false);
  for (SelectOrderProductModel& line : cart_.products) {
    for (std::size_t i = 0; i < before.size(); ++i) {
      const SelectOrderProductModel& sent = before[i];
      // With two sent lines of one product, one piece each and different notes, the first order
      // line takes the first and the second takes the other; without the taken mark both would get
      // the first note. An order line whose product and quantity match nothing keeps what the
      // mapper gave it.
      if (taken[i] || sent.productId != line.productId || sent.quantity != line.quantity) continue;
      taken[i] = true;
      line.note = sent.note;
      line.addonLabels = sent.addonLabels;
      line.addonsPrefix = sent.addonsPrefix;
      line.variantId = sent.variantId;
      line.variantSku = sent.variantSku;
      line.variantSize = sent.variantSize;
      line.variantColor = sent.variantColor;
      line.sellUnitId = sent.sellUnitId;
      line.sellUnitName = sent.sellUnitName;
      line.sellUnitFactor = sent.sellUnitFactor;
      line.optionIds = sent.optionIds;
      // Course, name and image only fill gaps: a value that came with the order wins over the one
      // sent.
      if (!line.course) line.course = sent.course;
      line.priceOverride = sent.priceOverride;
      line.priceReason = sent.priceReason;
      line.catalogUnitPrice = sent.catalogUnitPrice;
      if (line.name.trimmed().isEmpty()) line.name = sent.name;
      if (line.image.isEmpty()) line.image = sent.image;
      break;
    }
  }
  // The offers applied to the sale stay with the order it became.
  pricing_.keepOffersFor(cart_.serverOrderId);
  recalculateCartTotal();
  emitKind(OrderDetailsKind::HydrateTableOrderState);
}

void OrderDetailsCubit::clearTableOrderContext()
{
  selectedTable_.reset();
  tableLabel_.reset();
  cart_.tableId.reset();
  cart_.serverOrderId.reset();
  // Only a table order changes its type; a delivery or take-away cart keeps its own. The lines are
  // not touched here, dropServerOrderLines removes the server ones.
  if (cart_.orderType == u"table") cart_.orderType = QStringLiteral("take_away");
  emitKind(OrderDetailsKind::ClearTableOrderContextState);
}

void OrderDetailsCubit::leaveTable()
{
  // Unlike clearTableOrderContext, this leaves the server order id and the order type as they are.
  selectedTable_.reset();
  tableLabel_.reset();
  cart_.tableId.reset();
}

void OrderDetailsCubit::dropServerOrderLines()
{
  cart_.serverOrderId.reset();
  std::erase_if(cart_.products, [](const SelectOrderProductModel& l) { return l.isServerLine; });
  recalculateCartTotal();
  emitKind(OrderDetailsKind::HydrateTableOrderState);
}

bool OrderDetailsCubit::restoreParkedCart(const SelectedOrderModel& parked, const std::optional<Customer>& customer,
                                          double couponAmount)
{
  // An open cart is never overwritten: if it has lines, or the parked one has none, nothing
  // changes and the result is false.
  if (!cart_.products.empty() || parked.products.empty()) return false;
  cart_.products.clear();
  for (const auto& l : parked.products) cart_.products.push_back(l.copy());
  cart_.orderType = parked.orderType;
  cart_.method = parked.method;
  cart_.paymentStatus = parked.paymentStatus;
  cart_.notes = parked.notes;
  cart_.paymentNotes = parked.paymentNotes;
  cart_.badger = parked.badger;
  // The restored cart belongs to no order yet, so ids left in the draft by an earlier sale must
  // not stay with it.
  cart_.serverOrderId.reset();
  cart_.clientOrderId.reset();
  setOrderNoteField(parked.notes.value_or(QString()));
  setBadgerField(parked.badger.value_or(QString()));
  // The discount fields go in before recalculateCartTotal, which brings the invoice's manual
  // discount up to date from the draft.
  cart_.manualDiscountMode = parked.manualDiscountMode;
  cart_.manualDiscountValue = parked.manualDiscountValue;
  cart_.manualDiscountReason = parked.manualDiscountReason;
  cart_.discountApprovalToken = parked.discountApprovalToken;
  cart_.discountApproverId = parked.discountApproverId;
  cart_.discountApproverName = parked.discountApproverName;
  if (parked.orderType == u"delivery") {
    if (parked.deliveryAddress && parked.deliveryLat && parked.deliveryLng)
      setDeliveryDropoff(*parked.deliveryAddress, *parked.deliveryLat, *parked.deliveryLng);
    // A fee text that gives no amount counts as zero, and setDeliveryDetails then drops the text
    // as well.
    const auto fee = parked.deliveryFee ? Decimal::parse(*parked.deliveryFee) : std::nullopt;
    setDeliveryDetails(parked.deliveryContactName, parked.deliveryFee, parked.isCod.value_or(true),
                       parked.deliveryNotes, parked.deliveryPhone, fee ? *fee : Decimal());
  }
  pricing_.resetOffers();
  recalculateCartTotal();
  // The coupon's amount was given for the parked lines: it goes in once the
  // totals are theirs, so it is not taken for a changed subtotal and checked
  // (and perhaps dropped) again.
  if (contextFilled(parked.couponCode))
    pricing_.applyCoupon(*parked.couponCode, Decimal::fromDouble(couponAmount).value_or(Decimal()));
  // A full customer record goes through attachCustomer, which also fetches the pinned note.
  // Otherwise only the parked id and name return to the draft, and no customer is attached.
  if (customer && customer->id && !customer->id->isEmpty()) {
    attachCustomer(*customer);
  } else {
    cart_.customerId = parked.customerId;
    cart_.customerName = parked.customerName;
  }
  pricing_.scheduleOffers();
  // Steps above emit states of their own while the cart is half restored; this one comes when
  // everything is in place.
  emitKind(OrderDetailsKind::SelectOrderSuccessfuly);
  return true;
}

// --- resets ------------------------------------------------------------------

void OrderDetailsCubit::deleteAllOrder()
{
  if (refusesEdits()) return;
  // The undo slot goes with the lines, so a line removed from this cart cannot be put back into
  // the next. Customer, table, seats and notes stay.
  dropUndo();
  cart_.products.clear();
  cart_.couponCode.reset();
  cart_.manualDiscountMode.reset();
  cart_.manualDiscountValue.reset();
  cart_.manualDiscountReason.reset();
  cart_.discountApprovalToken.reset();
  cart_.discountApproverId.reset();
  cart_.discountApproverName.reset();
  clearCouponQuietly();
  clearDeliveryDropoff(false);
  pricing_.resetOffers();
  invoice().reset();
  emitKind(OrderDetailsKind::RemoveAllOrder);
}

void OrderDetailsCubit::resetAfterOrderCompleted()
{
  cart_.customerId.reset();
  cart_.customerName.reset();
  cart_.notes.reset();
  cart_.paymentNotes.reset();
  cart_.zatcaBuyer.reset();
  cart_.badger.reset();
  cart_.tableId.reset();
  attachedCustomer_.reset();
  pinnedNote_.reset();
  ++pinnedSeq_;
  selectedTable_.reset();
  tableLabel_.reset();
  seats_ = QStringLiteral("0");
  orderOptionsSet = false;
  setBadgerField(QString());
  setOrderNoteField(QString());
  setItemNoteField(QString());
  // Lines and pricing go last, so the closing emission finds the context already cleared.
  // deleteAllOrder returns at once while edits are refused, so the placing must be over before
  // this reset runs.
  deleteAllOrder();
}

void OrderDetailsCubit::resetForSession()
{
  dropUndo();
  // A new draft returns every field to its default, including the order type and server order id
  // that deleteAllOrder keeps. This reset does not ask refusesEdits.
  cart_ = SelectedOrderModel();
  clearCouponQuietly();
  pricing_.resetOffers();
  pricing_.clearOffersRest();
  invoice().reset();
  selectedTable_.reset();
  tableLabel_.reset();
  seats_ = QStringLiteral("0");
  orderOptionsSet = false;
  navIndex = 0;
  setOrderNoteField(QString());
  setItemNoteField(QString());
  setBadgerField(QString());
  // The next cashier's cart starts without the last one's customer or
  // coupon (the new draft has neither id nor code).
  attachedCustomer_.reset();
  pinnedNote_.reset();
  ++pinnedSeq_;
  emitKind(OrderDetailsKind::RemoveAllOrder);
}

void OrderDetailsCubit::flushKitchenNotesForSubmit()
{
  const QString note = orderNoteField_.trimmed();
  // A blank field leaves the draft's notes alone, so notes that came with a loaded order are still
  // sent.
  if (!note.isEmpty()) cart_.notes = note;
}

}  // namespace vel
