/*
 * Drives the manual kitchen send: answers what the chips and button show, and turns a press into
 * back-end writes. State lives in three places: the cart holds the lines, KitchenSend holds ticks
 * and line states, and this object holds the running flag and the pending batch key. A press goes
 * from send() to runSend() to sendCartToKitchen(), which picks placeNewTicket() for a cart with no
 * server order id or sendOpenOrder() for one that has it. Each co_await may outlive the cart view
 * or the till, so the coroutines test their QPointers again before touching members.
 */
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "core/kitchen_send/kitchen_send_notifier.h"
#include "core/observability/report_caught.h"
#include "core/utils/uuid_v4.h"
#include "core/widgets/notices/app_notice.h"
#include "features/cart/presentation/order_details_cubit.h"

namespace vel {

namespace {

// The on-screen text of `key`: Arabic when `arabic`, else the UI language's.
QString cksText(bool arabic, const char* key, const QStringList& args = {})
{
  return translateOnScreen(arabic, QString::fromLatin1(key), args);
}

QString cksStateName(KitchenLineState s)
{
  // There is no default case, so a compiler can warn when a state is added without a name; a value
  // outside the four ends in the empty string below.
  switch (s) {
    case KitchenLineState::fresh: return QStringLiteral("fresh");
    case KitchenLineState::held: return QStringLiteral("held");
    case KitchenLineState::sent: return QStringLiteral("sent");
    case KitchenLineState::counter: return QStringLiteral("counter");
  }
  return {};
}

// Builds one line of the add request. Optional fields are left out rather than sent as null, and
// ordered_json keeps insertion order, so an unchanged line dumps to the same text, which the batch
// signature in sendOpenOrder() relies on.
nlohmann::ordered_json cksItem(const SelectOrderProductModel& l)
{
  nlohmann::ordered_json j = {{"product_id", l.productId.toStdString()},
                              {"quantity", l.quantity},
                              {"note", l.wireNote().toStdString()}};
  if (l.variantId) j["variant_id"] = l.variantId->toStdString();
  // Parsing the decimal's text makes the weight a JSON number instead of a string; the false
  // argument turns off exceptions for text that does not parse.
  if (l.weight) j["weight"] = nlohmann::ordered_json::parse(l.weight->toString().toStdString(), nullptr, false);
  if (l.sellUnitId) j["sell_unit_id"] = l.sellUnitId->toStdString();
  if (!l.optionIds.isEmpty()) {
    auto opts = nlohmann::ordered_json::array();
    for (const auto& o : l.optionIds) opts.push_back(o.toStdString());
    j["options"] = opts;
  }
  // Only courses 1 to 9 are sent: 3 goes out as 3, while 0 or 10 leaves the field out.
  if (l.course && *l.course >= 1 && *l.course <= 9) j["course"] = *l.course;
  return j;
}

}  // namespace

CartKitchenSend::CartKitchenSend(OrderDetailsCubit& cart, KitchenSend& kitchen, std::shared_ptr<CartKitchenPorts> ports,
                                 QObject* parent)
    : QObject(parent), cart_(cart), kitchen_(&kitchen), ports_(std::move(ports))
{
  connect(&kitchen.notifier(), &KitchenSendNotifier::manualChanged, this, &CartKitchenSend::bump);
  connect(&kitchen.notifier(), &KitchenSendNotifier::tickRevisionChanged, this, &CartKitchenSend::bump);
  connect(&cart_, &OrderDetailsCubit::stateChanged, this, &CartKitchenSend::bump);
  // The chips and the button say it again in the language picked.
  connect(&I18n::instance(), &I18n::localeChanged, this, &CartKitchenSend::bump);
}

// Every property shares the one changed signal, so a bump makes bindings read them all again. Chip
// methods take an index and have no signal of their own; revision gives their bindings something
// to depend on.
void CartKitchenSend::bump()
{
  ++revision_;
  emit changed();
}

KitchenLineRef CartKitchenSend::refOf(const SelectOrderProductModel& line)
{
  return {line.identity(), line.isServerLine, line.productId};
}

// Pairs original and copied lines by position, so the copy must keep the cart's order. With no
// kitchen the flags stay as copied.
SelectedOrderModel CartKitchenSend::placedCopy(KitchenSend* kitchen, const SelectedOrderModel& cart)
{
  SelectedOrderModel placed = cart.copy();
  if (!kitchen) return placed;
  for (std::size_t i = 0; i < cart.products.size() && i < placed.products.size(); ++i)
    placed.products[i].offKitchenTicket = !kitchen->printsOnKitchenTicket(refOf(cart.products[i]));
  return placed;
}

std::vector<KitchenLineRef> CartKitchenSend::refsOf(const SelectedOrderModel& cart)
{
  std::vector<KitchenLineRef> refs;
  for (const auto& l : cart.products) refs.push_back(refOf(l));
  return refs;
}

bool CartKitchenSend::manual() const { return kitchen_ && kitchen_->notifier().manual(); }

bool CartKitchenSend::applies() const
{
  try {
    return !ports_->deliveryMode();
  } catch (...) {
    // When the port fails, the order counts as not being a delivery, so the chef-hat controls stay
    // available.
    return true;
  }
}

int CartKitchenSend::pendingCount() const { return kitchen_ ? kitchen_->pendingCount(refsOf(cart_.cart())) : 0; }
int CartKitchenSend::tickedCount() const { return kitchen_ ? kitchen_->tickedCount(refsOf(cart_.cart())) : 0; }

// The count picks the wording: 0 ticked lines gives the hint to tick one, 3 gives the send text
// with "3" filled in.
QString CartKitchenSend::buttonText() const
{
  const bool ar = I18n::instance().isArabic();
  const int ticked = tickedCount();
  if (ticked == 0) return cksText(ar, "cart.kitchen.tickALine");
  return cksText(ar, "cart.kitchen.sendTicked", {QString::number(ticked)});
}

QString CartKitchenSend::chipAccessibleName() const
{
  return cksText(I18n::instance().isArabic(), "cart.kitchen.chipA11y");
}

// Returns null for an index outside the cart, which QML can pass while its list is changing. The
// pointer goes into the products vector, so use it at once and don't keep it across a co_await or
// a cart change.
const SelectOrderProductModel* CartKitchenSend::lineAt(int index) const
{
  const auto& p = cart_.cart().products;
  return index >= 0 && index < int(p.size()) ? &p[size_t(index)] : nullptr;
}

bool CartKitchenSend::chipVisible(int index) const { return lineAt(index) && manual() && applies(); }

QString CartKitchenSend::lineState(int index) const
{
  const auto* l = lineAt(index);
  return l && kitchen_ ? cksStateName(kitchen_->stateOf(refOf(*l))) : QString();
}

QString CartKitchenSend::lineLabel(int index) const
{
  const auto* l = lineAt(index);
  if (!l || !kitchen_) return {};
  const bool ar = I18n::instance().isArabic();
  const auto ref = refOf(*l);
  const KitchenLineState s = kitchen_->stateOf(ref);
  // Before sending, the label follows the tick and not the stored state: a held line that is
  // ticked reads as fresh, and a fresh line that is unticked reads as held.
  if (s == KitchenLineState::fresh || s == KitchenLineState::held)
    return KitchenSend::labelFor(kitchen_->isTicked(ref) ? KitchenLineState::fresh : KitchenLineState::held, ar);
  return KitchenSend::labelFor(s, ar, kitchen_->sentAt(l->identity()));
}

bool CartKitchenSend::lineTicked(int index) const
{
  const auto* l = lineAt(index);
  return l && kitchen_ && kitchen_->isTicked(refOf(*l));
}

// Built from the line's identity, not its index, so a chip keeps its key when lines above it are
// removed.
QString CartKitchenSend::chipKey(int index) const
{
  const auto* l = lineAt(index);
  return l ? QStringLiteral("cart-chef-hat-") + QString::number(l->identity()) : QString();
}

void CartKitchenSend::toggleLine(int index)
{
  const auto* l = lineAt(index);
  if (!l || !kitchen_) return;
  const auto s = kitchen_->stateOf(refOf(*l));
  // Sent and counter lines have nothing left to choose, so a tap on them changes no tick.
  if (s != KitchenLineState::fresh && s != KitchenLineState::held) return;
  kitchen_->setTicked(l->identity(), !kitchen_->isTicked(refOf(*l)));
}

void CartKitchenSend::refreshSettings()
{
  if (kitchen_) kitchen_->refresh(false);
}

void CartKitchenSend::notice(const QString& kind, const QString& text, const QString& detail)
{
  emit noticeShown(kind, text, detail);
  // On the window's host, in the screen's language: a notice with no place
  // of its own was read as Arabic and its English words replaced.
  const NoticeKind k = noticeKindFromName(kind).value_or(NoticeKind::info);
  const std::optional<QString> more = detail.isEmpty() ? std::nullopt : std::optional<QString>(detail);
  AppNotice::showGlobal(text, k, more);
}

void CartKitchenSend::send()
{
  // A vanished kitchen also gives a ticked count of 0, so this one test covers it too.
  if (sending_ || tickedCount() == 0) return;
  runSend(QPointer<CartKitchenSend>(this));
}

// Static, with the pointer held by value, because send() drops the task and the coroutine may
// finish after the object is destroyed.
QCoro::Task<void> CartKitchenSend::runSend(QPointer<CartKitchenSend> self)
{
  // Kept apart from self so that the ticks can still be announced below if only this object is
  // gone.
  const QPointer<KitchenSend> kitchen = self->kitchen_;
  self->sending_ = true;
  self->bump();
  try {
    // A failure is caught here so that the reset below still runs; otherwise sending_ would stay
    // true and block every later press.
    co_await self->sendCartToKitchen();
  } catch (...) {
    reportCaught(u"kitchen send from the cart");
  }
  if (self) {
    self->sending_ = false;
    self->bump();
  }
  if (kitchen) kitchen->notifier().bumpTicks();
}

QCoro::Task<void> CartKitchenSend::sendCartToKitchen()
{
  QPointer<CartKitchenSend> self(this);
  if (!kitchen_) co_return;
  const auto plan = kitchen_->planFor(refsOf(cart_.cart()));
  if (!plan || cart_.cart().products.empty()) co_return;
  const bool ar = I18n::instance().isArabic();
  // Repeats send()'s check in terms of the plan, since this method is public and can be called
  // without send().
  if (plan->tickedFresh() == 0 && plan->heldTicked.isEmpty()) {
    notice(QStringLiteral("warning"),
           cksText(ar, "cart.kitchen.tickAtLeastOne"));
    co_return;
  }
  const bool online = co_await ports_->online();
  if (!self) co_return;
  // A missing id and one of blanks both count as no server order, so either places a new ticket.
  const QString orderId = cart_.cart().serverOrderId.value_or(QString()).trimmed();
  if (orderId.isEmpty()) {
    co_await placeNewTicket(ar, online);
  } else if (online) {
    co_await sendOpenOrder(orderId, ar);
  } else {
    notice(QStringLiteral("offline"),
           cksText(ar, "cart.kitchen.offlineTitle"), cksText(ar, "cart.kitchen.offlineDetail"));
  }
}

QCoro::Task<void> CartKitchenSend::placeNewTicket(bool arabic, bool online)
{
  QPointer<CartKitchenSend> self(this);
  if (!kitchen_) co_return;
  // The plan is made again because the cart or the ticks may have changed while online() was
  // awaited.
  const auto plan = kitchen_->planFor(refsOf(cart_.cart()));
  if (!online && plan && plan->partial()) {
    const bool yes = co_await ports_->confirmSendAll(arabic);
    if (!yes || !self || !kitchen_) co_return;
    // After a yes, ticking the remaining fresh lines makes the whole cart go: with 2 of 5 ticked,
    // the other 3 are ticked here.
    for (const auto& l : cart_.cart().products)
      if (kitchen_->stateOf(refOf(l)) == KitchenLineState::fresh) kitchen_->setTicked(l.identity(), true);
  }
  cart_.flushKitchenNotesForSubmit();
  if (cart_.badgerField().trimmed().isEmpty()) cart_.setBadgerField(QStringLiteral("1"));
  SelectedOrderModel& c = cart_.cart();
  const QString oldStatus = c.status, oldPayment = c.paymentStatus;
  const bool oldHold = c.holdForApproval;
  const std::optional<QString> oldBadge = c.badger;
  c.status = QStringLiteral("pending");
  c.paymentStatus = QStringLiteral("pending");
  c.holdForApproval = false;
  c.badger = cart_.badgerField();
  // The port gets its own copy, as the cart can change while the order is being created.
  SelectedOrderModel draft = c;
  const CreateOrderResult outcome = co_await ports_->createOrder(std::move(draft));
  if (!self) co_return;
  if (outcome.outcome == CreateOrderOutcome::placed || outcome.outcome == CreateOrderOutcome::savedOffline) {
    // The placed ticket is the cart's order from now on: a second press
    // adds to it instead of placing it again.
    if (outcome.order && outcome.order->id && !outcome.order->id->isEmpty()) cart_.linkPlacedOrder(*outcome.order);
    if (outcome.kitchenNotice) notice(QStringLiteral("success"), *outcome.kitchenNotice);
    co_return;
  }
  if (outcome.outcome == CreateOrderOutcome::unknown) {
    // The ticket may be on the back end: the cart keeps the body it sent,
    // so a second press sends the same sale under the same key.
    notice(QStringLiteral("warning"), cksText(arabic, "cart.kitchen.outcomeUnknown"),
           cksText(arabic, "cart.kitchen.outcomeUnknownDetail"));
    co_return;
  }
  // Placed, saved and unknown outcomes have returned by now, so only error and other put the old
  // values back. The cart is fetched again rather than using c from before the await.
  SelectedOrderModel& back = cart_.cart();
  back.status = oldStatus;
  back.paymentStatus = oldPayment;
  back.holdForApproval = oldHold;
  back.badger = oldBadge;
  if (outcome.outcome == CreateOrderOutcome::error) notice(QStringLiteral("error"), outcome.message);
}

// Works in two steps: add the cart's new lines held, then fire the ticked ones. If the first
// succeeds and the second fails, the lines are already on the order and a later press can fire
// them.
QCoro::Task<void> CartKitchenSend::sendOpenOrder(QString orderId, bool arabic)
{
  QPointer<CartKitchenSend> self(this);
  if (!kitchen_) co_return;
  const auto plan = kitchen_->planFor(refsOf(cart_.cart()));
  if (!plan) co_return;
  std::optional<nlohmann::ordered_json> response;
  auto items = nlohmann::ordered_json::array();
  for (const auto& l : cart_.cart().products)
    if (!l.isServerLine) items.push_back(cksItem(l));
  if (!items.empty()) {
    // Order id and lines together identify the write. Pressing again after a failure with the same
    // lines reuses the key; changing a quantity from 1 to 2 changes the dump and brings a new key.
    const std::string signature = orderId.toStdString() + '|' + items.dump();
    if (!batchKey_ || signature != batchSignature_) {
      batchKey_ = generateUuidV4();
      batchSignature_ = signature;
    }
    const KitchenAddResult added = co_await kitchen_->addHeldLines(orderId, items, *batchKey_);
    if (!self) co_return;
    if (!added.ok) {
      notice(QStringLiteral("error"),
             added.message.value_or(cksText(arabic, "cart.kitchen.addFailed")));
      co_return;
    }
    // Once the add succeeded the key is spent: adding identical lines later is a new write and
    // needs its own.
    batchKey_.reset();
    batchSignature_.clear();
    response = added.order;
  }
  const QStringList ids = KitchenSend::matchFreshIds(response, *plan);
  std::optional<KitchenFireResult> result;
  // A kitchen send gone with its till meanwhile fires nothing: the lines
  // stay held on the order.
  if (!ids.isEmpty() && kitchen_) {
    result = co_await kitchen_->fire(orderId, ids);
    // The fire's answer is the newer view of the order, so it replaces the one from the add.
    if (result->order) response = result->order;
  }
  if (!self) co_return;
  if (result && result->ok && !result->firedIds.isEmpty() && result->key)
    ports_->recordFired(orderId, result->firedIds, response, *result->key);
  if (response && response->is_object()) {
    try {
      const Orders order = Orders::fromJson(*response, kitchen_ && kitchen_->isManual());
      if (ports_->tableOrderSelected() && cart_.selectedTable()) {
        cart_.hydrateTableOrder(order, *cart_.selectedTable());
        ports_->updateActiveOrderLocally(order);
      } else {
        cart_.linkPlacedOrder(order);
      }
    } catch (...) {
      // The back end has already accepted the lines, so an unreadable order is reported and the
      // outcome notice still follows.
      reportCaught(u"kitchen send: loading the order back");
    }
  }
  // An empty result means nothing was to be fired. That, or a fire that returned no ids, reads as
  // saved and held; two fired ids read as 2 sent.
  if (!result || result->ok) {
    const int n = result ? int(result->firedIds.size()) : 0;
    if (n == 0)
      notice(QStringLiteral("success"), cksText(arabic, "cart.kitchen.savedHeld"));
    else
      notice(QStringLiteral("success"), cksText(arabic, "cart.kitchen.sentCount", {QString::number(n)}));
  } else if (result->offline) {
    notice(QStringLiteral("offline"),
           cksText(arabic, "cart.kitchen.connectionLost"), cksText(arabic, "cart.kitchen.tapAgainOnline"));
  } else {
    notice(QStringLiteral("error"),
           result->message.value_or(cksText(arabic, "cart.kitchen.notReached")), cksText(arabic, "cart.kitchen.tapAgain"));
  }
}

}  // namespace vel
