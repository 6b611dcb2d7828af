/*
 * Holds the cart being edited and applies the cashier's changes to its lines, notes, courses and
 * prices. A typical edit is refused while an order is being placed, checks its index, changes and
 * reprices the line, recalculates the subtotal and ends in emitKind, which passes the change on to
 * the ports, the offers, the line list and the listeners. Reducing a server line that has both of
 * its ids is handed to the ports instead, and the cart here stays as it is. The last removed local
 * line waits in a single undo slot until its timer runs out. Discounts, coupons and offers are
 * worked out by the pricing object, which reaches back into this cart through its host.
 */
#include "features/cart/presentation/order_details_cubit.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "features/offers/data/coupon_repo.h"
#include "features/offers/data/discount_approval_repo.h"
#include "features/offers/presentation/coupon_cubit.h"
#include "features/offers/presentation/voucher_dialog_model.h"

namespace vel {

namespace {
// One shared set of default ports stands in when none are installed, so ports_ is never null and
// its callers need no check.
std::shared_ptr<CartPorts> orderDetailsQuietPorts()
{
  static const auto ports = std::make_shared<CartPorts>();
  return ports;
}
}  // namespace

// --- the LiveCart face -----------------------------------------------------

OrderDetailsLiveCart::OrderDetailsLiveCart(OrderDetailsCubit& cart) : cart_(cart) {}
const SelectedOrderModel& OrderDetailsLiveCart::draft() const { return cart_.cart(); }
const std::optional<Customer>& OrderDetailsLiveCart::customer() const { return cart_.attachedCustomer(); }
double OrderDetailsLiveCart::couponDiscount() const { return cart_.couponValue(); }
QString OrderDetailsLiveCart::badgerNumberField() const { return cart_.badgerField(); }
QString OrderDetailsLiveCart::kitchenNoteField() const { return cart_.orderNoteField(); }
void OrderDetailsLiveCart::flushKitchenNotesForSubmit() { cart_.flushKitchenNotesForSubmit(); }
void OrderDetailsLiveCart::resetAfterOrderCompleted() { cart_.resetAfterOrderCompleted(); }
bool OrderDetailsLiveCart::restoreParkedCart(const SelectedOrderModel& draft, const std::optional<Customer>& customer,
                                             double couponDiscount)
{
  return cart_.restoreParkedCart(draft, customer, couponDiscount);
}

// --- the pricing's host ------------------------------------------------------

SelectedOrderModel& OrderDetailsPricingHost::cart() { return cart_.cart_; }
INVOICEController& OrderDetailsPricingHost::invoice() { return cart_.invoice(); }
void OrderDetailsPricingHost::recalculateTotals() { cart_.recalculateCartTotal(); }
void OrderDetailsPricingHost::emitState(State state)
{
  // Quiet mode holds back only the state; what the pricing changed in the cart stands.
  if (cart_.quiet_) return;
  cart_.emitKind(state == State::OffersUpdated ? OrderDetailsKind::OffersUpdatedState : OrderDetailsKind::GetDiscount);
}
bool OrderDetailsPricingHost::isClosed() const { return cart_.isClosed(); }
bool OrderDetailsPricingHost::cashierHolds(const QString& permission) const
{
  return CartPricing::signedInUserHolds(cart_.repos().prefs, permission);
}
bool OrderDetailsPricingHost::refusesEdits() { return cart_.refusesEdits(); }

// --- the holder --------------------------------------------------------------

OrderDetailsCubit::OrderDetailsCubit(CartRepos repos, QObject* parent)
    : Cubit(OrderDetailsState{}, parent),
      repos_(repos),
      ports_(orderDetailsQuietPorts()),
      invoice_(repos.prefs, repos.taxRules),
      undoTimer_(this),
      lines_(this),
      live_(*this),
      props_(this),
      pricingHost_(*this),
      pricing_(pricingHost_, repos.offers, repos.coupons, repos.approvals, this),
      offersPanel_(pricing_, this)
{
  // The timer fires once per removal; removeOrder starts it again for the next one.
  undoTimer_.setSingleShot(true);
  undoTimer_.setInterval(kUndoMs);
  connect(&undoTimer_, &ClockTimer::timeout, this, [this] { onUndoExpired(); });
}

OrderDetailsCubit::~OrderDetailsCubit() = default;

void OrderDetailsCubit::setPorts(std::shared_ptr<CartPorts> ports)
{
  // Read before the move below, which leaves the parameter null.
  portsInstalled_ = bool(ports);
  ports_ = ports ? std::move(ports) : orderDetailsQuietPorts();
}

void OrderDetailsCubit::setOrderNoteField(const QString& text)
{
  // Setting the same text signals nothing, so a field bound in both directions settles after one
  // round.
  if (text == orderNoteField_) return;
  orderNoteField_ = text;
  emit orderNoteFieldChanged();
}

void OrderDetailsCubit::setItemNoteField(const QString& text)
{
  if (text == itemNoteField_) return;
  itemNoteField_ = text;
  emit itemNoteFieldChanged();
}

void OrderDetailsCubit::setBadgerField(const QString& text)
{
  if (text == badgerField_) return;
  badgerField_ = text;
  emit badgerFieldChanged();
}

void OrderDetailsCubit::emitKind(OrderDetailsKind kind)
{
  if (isClosed()) return;
  // What runs before listeners see the state: the customer display, the
  // offers debounce and the list the views show.
  ports_->cartChanged();
  // An offers state must not ask for offers again, or each evaluation would set off the next.
  if (kind != OrderDetailsKind::OffersUpdatedState) pricing_.scheduleOffers();
  // The list is refreshed before the state goes out, so listeners reacting to the state read the
  // current lines.
  lines_.setLines(cart_.products, invoice().decimals());
  // The growing serial keeps two states of the same kind distinct, as when two lines are removed
  // in a row.
  emitState(OrderDetailsState{kind, ++serial_});
  props_.notify();
  // An offers state changes nothing that parking or the autosave keep (a
  // restored cart asks for its offers again); it must not hold back the
  // autosave of the change that asked for it.
  if (kind != OrderDetailsKind::OffersUpdatedState) emit live_.changed();
}

bool OrderDetailsCubit::refusesEdits()
{
  // Has a side effect: besides answering true it shows the cashier an error, so an edit should ask
  // once and return.
  if (!ports_->placingOrder()) return false;
  ports_->showError(translate(QStringLiteral("cart.placingOrder")));
  return true;
}

void OrderDetailsCubit::close()
{
  // Pending offers and the undo timer are stopped before the base closes, so neither is left to
  // act on a closed cart.
  pricing_.resetOffers();
  undoTimer_.stop();
  CubitBase::close();
}

// --- money -------------------------------------------------------------------

Decimal OrderDetailsCubit::unitPriceOf(const SelectOrderProductModel& line)
{
  // An unreadable price counts as 0 here; selectOrder checks for that itself before it adds a
  // line.
  const auto unit = Decimal::parse(line.initialPrice);
  return unit ? *unit : Decimal();
}

QString OrderDetailsCubit::priceText(const Decimal& value)
{
  QString t = value.toString();
  // Whole amounts get a decimal part: "12" becomes "12.0", while "12.5" stays as it is.
  if (!t.contains(u'.')) t += QStringLiteral(".0");
  return t;
}

void OrderDetailsCubit::repriceLine(SelectOrderProductModel& line) const
{
  // The line price is unit price times quantity, times the weight if there is one: 4.50 with
  // quantity 2 and weight 1.5 gives 13.5. It must be called after any change of these values,
  // since the subtotal adds up the stored price texts.
  Decimal total = unitPriceOf(line) * Decimal(line.quantity);
  if (line.weight) total *= *line.weight;
  line.price = priceText(total);
}

void OrderDetailsCubit::recalculateCartTotal()
{
  INVOICEController& inv = invoice();
  // Emptying the cart also clears the manual discount, so it does not carry over to the next
  // items.
  if (cart_.products.empty()) {
    inv.subtotal = Decimal();
    inv.manualDiscount = Decimal();
    return;
  }
  Decimal sum;
  for (const auto& l : cart_.products) {
    const auto p = Decimal::parse(l.price);
    // A line whose price text cannot be read adds nothing to the subtotal.
    if (p) sum += *p;
  }
  inv.subtotal = sum;
  // Comes after the assignment, so the pricing finds the new subtotal on the invoice.
  pricing_.spreadManualDiscount();
}

// --- pricing -----------------------------------------------------------------

QCoro::Task<std::optional<QString>> OrderDetailsCubit::applyVoucher(QString raw)
{
  return pricing_.applyVoucher(std::move(raw));
}

QCoro::Task<std::optional<OfferEvaluateOutcome>> OrderDetailsCubit::evaluateOffersNow()
{
  return pricing_.evaluateOffersNow();
}

void OrderDetailsCubit::clearCouponQuietly()
{
  // The earlier value is put back rather than false, so a call made while already quiet does not
  // end that quiet early.
  const bool was = quiet_;
  quiet_ = true;
  pricing_.removeCoupon();
  quiet_ = was;
}

VoucherDialogModel* OrderDetailsCubit::newVoucherDialog() { return new VoucherDialogModel(pricing_); }

CouponCubit* OrderDetailsCubit::newCouponDialog()
{
  auto* dialog = new CouponCubit(repos_.coupons);
  // The dialog's success puts its quote (type and value with it) on the cart.
  QPointer<CouponCubit> guarded(dialog);
  connect(dialog, &CubitBase::stateChanged, this, [this, guarded] {
    // The dialog may be gone or the cart closed by the time a state arrives; neither may change
    // the cart.
    if (!guarded || isClosed()) return;
    if (guarded->state().phase != CouponDialogState::Phase::success || !guarded->quote()) return;
    pricing_.applyCouponQuote(*guarded->quote());
  });
  // Eligible coupons are looked up only for a cart with a customer; without one the dialog opens
  // with no such request.
  if (cart_.customerId && !cart_.customerId->isEmpty())
    dialog->loadEligibleCoupons(*cart_.customerId, invoice().subtotal);
  return dialog;
}

void OrderDetailsCubit::checkCoupon(CouponCubit* dialog)
{
  if (!dialog) return;
  // Customer and subtotal are read at the moment of the check, so lines added since the dialog
  // opened are counted.
  dialog->getCouponData(cart_.customerId, invoice().subtotal);
}

double OrderDetailsCubit::orderTotalDue() const { return invoice().getTotalPriceWithVetAndDiscount().toDouble(); }
double OrderDetailsCubit::vatStore() const { return invoice().vet().toDouble(); }
QString OrderDetailsCubit::getTotalPrice() const { return invoice().getTotalPrice(); }

int OrderDetailsCubit::itemCount() const
{
  // Counts units, not lines: quantities 2 and 3 give 5. The sum is kept in 64 bits and narrowed at
  // the end.
  qint64 n = 0;
  for (const auto& l : cart_.products) n += l.quantity;
  return int(n);
}

// --- lines -------------------------------------------------------------------

bool OrderDetailsCubit::canVoid(const SelectOrderProductModel& line) const
{
  // Both the order id and the item id must be present and not blank. A server line lacking either
  // is changed in the cart directly, and its removed units are reported through
  // reportRemovedAfterKitchen.
  return line.isServerLine && cart_.serverOrderId && !cart_.serverOrderId->trimmed().isEmpty() &&
         line.serverItemId && !line.serverItemId->trimmed().isEmpty();
}

void OrderDetailsCubit::reportRemovedAfterKitchen(const SelectOrderProductModel& line, qint64 count)
{
  if (count <= 0) return;
  // The amount covers only the removed units: 2 units at 5.00 with weight 1.5 are reported as 15.
  Decimal amount = unitPriceOf(line) * Decimal(count);
  if (line.weight) amount *= *line.weight;
  ports_->itemRemovedAfterPrint(line.name, line.serverItemId, cart_.serverOrderId, line.productId, count, amount);
}

// Merges the line into the first one with the same key, or appends it. It neither recalculates the
// subtotal nor emits, so the caller must do both afterwards.
void OrderDetailsCubit::putLocalLine(SelectOrderProductModel line)
{
  const QString key = line.lineKey();
  for (auto& l : cart_.products) {
    if (l.lineKey() != key) continue;
    // A quantity below 1 is merged as one unit.
    l.quantity += line.quantity >= 1 ? line.quantity : 1;
    repriceLine(l);
    return;
  }
  cart_.products.push_back(std::move(line));
}

void OrderDetailsCubit::selectOrder(const SelectOrderProductModel& line)
{
  if (refusesEdits()) return;
  // Selling at 0 because a price could not be read would lose the sale's
  // money: the add is refused and the cashier told.
  const auto unit = Decimal::parse(line.initialPrice);
  if (!unit || unit->isNegative()) {
    ports_->showError(translate(QStringLiteral("cart.unreadablePrice"), {line.name}));
    return;
  }
  ports_->playCartAdd();
  SelectOrderProductModel added = line.copy();
  // Only a corrected quantity causes repricing here; a line arriving with 1 or more and finding no
  // twin keeps the price text it came with.
  if (added.quantity < 1) {
    added.quantity = 1;
    repriceLine(added);
  }
  putLocalLine(std::move(added));
  recalculateCartTotal();
  emitKind(OrderDetailsKind::SelectOrderSuccessfuly);
}

void OrderDetailsCubit::plusCount(int index)
{
  if (refusesEdits()) return;
  if (!validIndex(index)) return;
  SelectOrderProductModel& line = cart_.products[std::size_t(index)];
  if (line.isServerLine) {
    // The kitchen already has the server line's units: one more is a new
    // local line that goes to the kitchen with the next round.
    SelectOrderProductModel more = line.copy();
    more.isServerLine = false;
    more.serverItemId.reset();
    more.course.reset();
    more.quantity = 1;
    repriceLine(more);
    // May grow the vector, after which the reference `line` is no longer valid; nothing below uses
    // it.
    putLocalLine(std::move(more));
  } else {
    ++line.quantity;
    repriceLine(line);
  }
  recalculateCartTotal();
  emitKind(OrderDetailsKind::AddCount);
}

void OrderDetailsCubit::minesCount(int index)
{
  if (refusesEdits()) return;
  if (!validIndex(index)) return;
  SelectOrderProductModel& line = cart_.products[std::size_t(index)];
  // Stepping down from the last unit is a removal, so the undo slot and the server line rules of
  // removeOrder apply.
  if (line.quantity <= 1) {
    removeOrder(index);
    return;
  }
  if (canVoid(line)) {
    // The port receives the quantity to be left, not the difference: a line of 3 sends 2. The cart
    // is not changed and no state is emitted here.
    ports_->reduceServerLine(line.identity(), line.quantity - 1);
    return;
  }
  if (line.isServerLine) reportRemovedAfterKitchen(line, 1);
  --line.quantity;
  repriceLine(line);
  recalculateCartTotal();
  emitKind(OrderDetailsKind::MinesCount);
}

void OrderDetailsCubit::removeOrder(int index)
{
  if (refusesEdits()) return;
  if (!validIndex(index)) return;
  const SelectOrderProductModel& line = cart_.products[std::size_t(index)];
  if (canVoid(line)) {
    // A remaining quantity of 0 asks for the whole line to go.
    ports_->reduceServerLine(line.identity(), 0);
    return;
  }
  // Copied out because `line` refers to an element that is moved from and erased below.
  const bool server = line.isServerLine;
  if (server) reportRemovedAfterKitchen(line, line.quantity);
  SelectOrderProductModel removed = std::move(cart_.products[std::size_t(index)]);
  cart_.products.erase(cart_.products.begin() + index);
  undoTimer_.stop();
  if (server) {
    // A removed server line cannot be undone, and it also discards an earlier local line still
    // waiting in the slot.
    lastRemoved_.reset();
  } else {
    lastRemoved_ = RemovedCartLine{std::move(removed), index};
    undoTimer_.start();
  }
  recalculateCartTotal();
  emitKind(OrderDetailsKind::RemoveOrder);
}

void OrderDetailsCubit::onUndoExpired()
{
  if (isClosed()) return;
  lastRemoved_.reset();
  // The lines are the same as before; the state tells the views that there is nothing left to
  // undo.
  emitKind(OrderDetailsKind::RemoveOrder);
}

void OrderDetailsCubit::undoRemove()
{
  if (refusesEdits()) return;
  undoTimer_.stop();
  std::optional<RemovedCartLine> slot = std::move(lastRemoved_);
  // A moved-from optional still counts as holding a value, so it has to be reset explicitly.
  lastRemoved_.reset();
  if (!slot) {
    emitKind(OrderDetailsKind::RemoveOrder);
    return;
  }
  const QString key = slot->line.lineKey();
  bool merged = false;
  // The same item may have been added again since the removal. Its line then takes the units back:
  // 1 in the cart and 2 removed give 3.
  for (auto& l : cart_.products) {
    if (l.lineKey() != key) continue;
    l.quantity += slot->line.quantity;
    repriceLine(l);
    merged = true;
    break;
  }
  if (!merged) {
    // Other lines may have gone in the meantime: index 4 in a cart of 2 lines is clamped to 2, the
    // end.
    const int at = std::clamp(slot->index, 0, int(cart_.products.size()));
    cart_.products.insert(cart_.products.begin() + at, std::move(slot->line));
  }
  recalculateCartTotal();
  emitKind(OrderDetailsKind::SelectOrderSuccessfuly);
}

void OrderDetailsCubit::updateLine(int index, const QString& note, int quantity)
{
  if (refusesEdits()) return;
  if (!validIndex(index)) return;
  SelectOrderProductModel& line = cart_.products[std::size_t(index)];
  // The lowest quantity is 1, so this method never removes a line.
  const qint64 next = quantity < 1 ? 1 : quantity;
  if (line.isServerLine) {
    if (canVoid(line)) {
      if (next < line.quantity) {
        ports_->reduceServerLine(line.identity(), next);
        return;
      }
      if (next > line.quantity) {
        SelectOrderProductModel more = line.copy();
        more.isServerLine = false;
        more.serverItemId.reset();
        more.course.reset();
        // The server line keeps its units and only the extra ones become a local line: going from
        // 2 to 5 adds a line of 3.
        more.quantity = next - line.quantity;
        repriceLine(more);
        putLocalLine(std::move(more));
      }
      recalculateCartTotal();
      emitKind(OrderDetailsKind::SelectOrderSuccessfuly);
      return;
    }
    // This server line lacks an id, so it is changed in place, with the units taken off reported
    // first. Its note stays as it was.
    if (next < line.quantity) reportRemovedAfterKitchen(line, line.quantity - next);
    line.quantity = next;
  } else {
    line.quantity = next;
    line.note = note.trimmed();
  }
  repriceLine(line);
  // The edit may have given the line the key of an earlier one; folding keeps them from standing
  // as two entries.
  foldIntoTwin(index);
  recalculateCartTotal();
  emitKind(OrderDetailsKind::SelectOrderSuccessfuly);
}

void OrderDetailsCubit::replaceLine(int index, const SelectOrderProductModel& line)
{
  if (refusesEdits()) return;
  // Server lines are left alone, without a message or a state.
  if (!validIndex(index) || cart_.products[std::size_t(index)].isServerLine) return;
  SelectOrderProductModel next = line;
  // The course belongs to the place in the cart, so the replacement takes over the old line's
  // course, not its own.
  next.course = cart_.products[std::size_t(index)].course;
  repriceLine(next);
  cart_.products[std::size_t(index)] = std::move(next);
  foldIntoTwin(index);
  // Offers are reset before the subtotal is rebuilt and scheduled after it, so the next evaluation
  // works from the replaced line.
  pricing_.resetOffers();
  recalculateCartTotal();
  pricing_.scheduleOffers();
  emitKind(OrderDetailsKind::SelectOrderSuccessfuly);
}

void OrderDetailsCubit::foldIntoTwin(int index)
{
  if (!validIndex(index)) return;
  const QString key = cart_.products[std::size_t(index)].lineKey();
  int first = -1;
  for (int i = 0; i < int(cart_.products.size()); ++i)
    if (cart_.products[std::size_t(i)].lineKey() == key) {
      first = i;
      break;
    }
  if (first < 0 || first == index) return;
  SelectOrderProductModel& twin = cart_.products[std::size_t(first)];
  twin.quantity += cart_.products[std::size_t(index)].quantity;
  repriceLine(twin);
  cart_.products.erase(cart_.products.begin() + index);
}

void OrderDetailsCubit::setCourse(int index, std::optional<int> course)
{
  if (refusesEdits()) return;
  if (!validIndex(index)) return;
  SelectOrderProductModel& line = cart_.products[std::size_t(index)];
  if (line.isServerLine) return;
  // Courses run from 1 to 9; another number, or none, clears the course. No money changes, so the
  // subtotal is not recalculated.
  if (course && *course >= 1 && *course <= 9)
    line.course = *course;
  else
    line.course.reset();
  emitKind(OrderDetailsKind::SelectOrder);
}

void OrderDetailsCubit::dropServerLine(const QString& serverItemId)
{
  // Does not ask refusesEdits, so it also takes effect while an order is being placed. An unknown
  // id changes nothing and emits nothing.
  for (std::size_t i = 0; i < cart_.products.size(); ++i) {
    const auto& l = cart_.products[i];
    if (!l.isServerLine || l.serverItemId != serverItemId) continue;
    // The loop must end after this erase, which invalidates `l` and shifts the lines behind it;
    // the return below does that.
    cart_.products.erase(cart_.products.begin() + qsizetype(i));
    dropUndo();
    recalculateCartTotal();
    emitKind(OrderDetailsKind::RemoveOrder);
    return;
  }
}

void OrderDetailsCubit::dropUndo()
{
  undoTimer_.stop();
  lastRemoved_.reset();
}

// --- notes -------------------------------------------------------------------

void OrderDetailsCubit::addNoteToOrder()
{
  if (refusesEdits()) return;
  const QString note = orderNoteField_.trimmed();
  // A blank field removes the note from the cart instead of storing an empty one.
  if (note.isEmpty())
    cart_.notes.reset();
  else
    cart_.notes = note;
  emitKind(OrderDetailsKind::SelectOrder);
}

void OrderDetailsCubit::addNote(int index)
{
  if (refusesEdits()) return;
  const QString note = itemNoteField_.trimmed();
  // The field is emptied before the index is checked, so a line that is gone still leaves it
  // clear. A refused edit returns earlier and keeps what was typed.
  setItemNoteField(QString());
  if (!validIndex(index)) return;
  SelectOrderProductModel& line = cart_.products[std::size_t(index)];
  // The kitchen printed the server line with its note; it stays.
  if (line.isServerLine) return;
  line.note = note;
  foldIntoTwin(index);
  recalculateCartTotal();
  emitKind(OrderDetailsKind::SelectOrder);
}

}  // namespace vel

namespace vel {

QString OrderDetailsCubit::lineName(int index) const
{
  return validIndex(index) ? cart_.products[size_t(index)].name : QString();
}

QString OrderDetailsCubit::lineNote(int index) const
{
  return validIndex(index) ? cart_.products[size_t(index)].note : QString();
}

std::optional<SelectOrderProductModel> OrderDetailsCubit::lineByIdentity(quint64 identity) const
{
  for (const auto& l : cart_.products)
    if (l.identity() == identity) return l;
  // The result is a copy or nothing, so changing it leaves the cart as it is.
  return std::nullopt;
}

void OrderDetailsCubit::removeLine(quint64 identity)
{
  if (refusesEdits()) return;
  // An index can shift between display and tap, so the line is looked up by identity here. The
  // return ends the loop at once, since removeOrder may alter the vector.
  for (size_t i = 0; i < cart_.products.size(); ++i)
    if (cart_.products[i].identity() == identity) return removeOrder(int(i));
}

void OrderDetailsCubit::addLocalLine(SelectOrderProductModel line)
{
  if (refusesEdits()) return;
  line.isServerLine = false;
  line.serverItemId.reset();
  // Reprices in every case, unlike selectOrder, so the price text passed in is replaced by the one
  // worked out from unit price, quantity and weight.
  repriceLine(line);
  putLocalLine(std::move(line));
  recalculateCartTotal();
  emitKind(OrderDetailsKind::SelectOrderSuccessfuly);
}

void OrderDetailsCubit::showError(const QString& text) { ports_->showError(text); }

}  // namespace vel
