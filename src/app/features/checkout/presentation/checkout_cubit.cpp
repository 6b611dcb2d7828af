/*
 * Runs one split payment: tenders are collected locally, posted to the order on confirm, and the
 * order is then settled with their sorted server ids. serverIds_ and postedSignatures_ hold, by
 * local id, what the order already has and with which method and amount, so a repeated confirm
 * posts just what is new or changed. fsm_ guards the phases; unknown_ marks a settle with an open
 * outcome, during which removeTender refuses and the next confirm reads the order back first.
 * bindOrder comes before seeding, which uses the total. Closing leaves the cleanup to coroutines
 * that outlive the object.
 */
#include "features/checkout/presentation/checkout_cubit.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <QCoroTask>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/uuid_v4.h"
#include "features/checkout/data/checkout_remote_ds.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

QString checkoutText(const char* key) { return translate(QString::fromLatin1(key)); }

// A missing key, a null or a non-object gives an empty string. Other values give their JSON text,
// so an id sent as the number 42 reads "42".
QString checkoutJsonText(const Json& j, const char* key)
{
  if (!j.is_object() || !j.contains(key)) return {};
  const auto& v = j[key];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return {};
  return QString::fromStdString(v.dump());
}

// Above zero, or zero; at three places, half away from zero.
Decimal checkoutPositive(Decimal v)
{
  // Rounded before the test: a rest of 0.0004 becomes 0 and does not block the confirm, while
  // 0.0005 becomes 0.001 and does.
  const Decimal r = v.roundHalfAwayFromZero(3);
  return r > Decimal(0) ? r : Decimal(0);
}

bool offlineLike(const Failures& f)
{
  return f.kind == FailureKind::connectivity || f.kind == FailureKind::timeout ||
         f.kind == FailureKind::serverUnavailable;
}

// A settle that failed so that the back end may still have taken it.
bool settleMayHaveHappened(const Failures& f)
{
  if (offlineLike(f) || f.kind == FailureKind::serverError || f.kind == FailureKind::unknown) return true;
  // The status is looked at as well, since a reply of 500 or above leaves the outcome open
  // whatever kind the failure has. What passes both tests is taken as a clear refusal.
  if (const auto* s = dynamic_cast<const ServerFailure*>(&f); s && s->statusCode && *s->statusCode >= 500) return true;
  return false;
}

// The tenders an order read back counts, by server id.
QSet<QString> countedTenderIds(const Json& order)
{
  QSet<QString> out;
  const Json list = order.is_object() ? order.value("tenders", Json()) : Json();
  if (!list.is_array()) return out;
  for (const auto& t : list) {
    // A tender without a status counts, because its empty text is none of the excluded words.
    if (!tenderWireStatusCounts(checkoutJsonText(t, "status"))) continue;
    const QString id = checkoutJsonText(t, "id");
    if (!id.isEmpty()) out.insert(id);
  }
  return out;
}

bool orderShowsPaid(const Json& order)
{
  return checkoutJsonText(order, "payment_status").trimmed().toLower() == u"paid";
}

// Removals that go on after the holder is gone; their answers are not needed.
QCoro::Task<void> removeAbandonedTenders(std::shared_ptr<CheckoutRemoteDs> remote, QString orderId,
                                         std::vector<QString> serverIds)
{
  // The coroutine owns its arguments by value, as the cubit may be gone by now. A failed removal
  // does not stop the ones after it.
  for (const QString& id : serverIds) {
    const auto removed = co_await remote->removeTender(orderId, id);
    Q_UNUSED(removed);
  }
}

// After a settle whose outcome was not known: the order read back decides.
// Unpaid: the posted tenders go. Paid, or not readable: nothing is removed.
// A paid order is a finished payment: the listener completes it (without
// it the sale would get no receipt, no drawer and no success view). An
// order that cannot be read is told as unknown at once (never as unpaid),
// and read again later, a few times apart; what that read decides is told
// again.
constexpr qint64 kCheckoutRereadFirstMs = 30'000;
// Reads after the first one. The wait doubles, so they come about 30, 60 and 120 seconds after the
// failure before them; after the fourth failed read the order is left as it is.
constexpr int kCheckoutRereads = 3;

void tellClosed(const std::shared_ptr<CheckoutCloseListener>& listener, CheckoutClosedUnknown closed)
{
  if (!listener) return;
  // The coroutine that calls this is not awaited by anyone, so an exception of the listener is
  // reported here.
  try {
    listener->resolvedAfterClose(std::move(closed));
  } catch (...) {
    reportCaught(u"checkout: completing a payment closed without an answer");
  }
}

QCoro::Task<void> resolveThenRemove(std::shared_ptr<CheckoutRemoteDs> remote, QString orderId,
                                    std::vector<QString> serverIds, std::shared_ptr<CheckoutCloseListener> listener,
                                    CheckoutClosedUnknown closed)
{
  qint64 wait = kCheckoutRereadFirstMs;
  for (int read = 0;; ++read) {
    const Result<Json> order = co_await remote->fetchOrder(orderId);
    if (!order) {
      if (read == 0) {
        // A copy, because closed is still needed for a later read that succeeds.
        CheckoutClosedUnknown unknown = closed;
        unknown.paid = false;
        unknown.unknown = true;
        tellClosed(listener, std::move(unknown));
      }
      if (read >= kCheckoutRereads) co_return;
      co_await Clock::sleep(wait);
      wait *= 2;
      continue;
    }
    const bool paid = orderShowsPaid(order.value());
    // Recorded before the listener is told, so the outcome is there when it completes the order.
    // The order is wrapped under "order", the nested form that replyShowsPaid also accepts.
    if (paid) remote->outcomes().record(orderId, Json{{"order", order.value()}});
    else co_await removeAbandonedTenders(remote, orderId, serverIds);
    closed.paid = paid;
    closed.unknown = false;
    tellClosed(listener, std::move(closed));
    co_return;
  }
}

}  // namespace

// Without a listener, a payment closed in doubt is still read back and its tenders removed if
// unpaid, but nobody is told.
CheckoutCubit::CheckoutCubit(std::shared_ptr<CheckoutRemoteDs> remote, std::shared_ptr<CheckoutPorts> ports,
                             QObject* parent)
    : CheckoutCubit(std::move(remote), std::move(ports), nullptr, parent)
{
}

CheckoutCubit::CheckoutCubit(std::shared_ptr<CheckoutRemoteDs> remote, std::shared_ptr<CheckoutPorts> ports,
                             std::shared_ptr<CheckoutCloseListener> onClose, QObject* parent)
    : Cubit(CheckoutCubitState{}, parent),
      remote_(std::move(remote)),
      ports_(std::move(ports)),
      onClose_(std::move(onClose))
{
}

CheckoutCubit::~CheckoutCubit() = default;

Decimal CheckoutCubit::orderTotal() const
{
  // A bound total wins over the live cart, even when it is zero.
  if (totalOverride_) return *totalOverride_;
  try {
    return ports_ ? ports_->cartTotal() : Decimal(0);
  } catch (...) {
    reportCaught(u"checkout: the cart total");
    return Decimal(0);
  }
}

Decimal CheckoutCubit::totalPaid() const
{
  // Tenders that the paid order does not count are left out, although they are still listed for
  // the cashier to remove.
  Decimal sum;
  for (const auto& t : tenders_)
    if (tenderCounts(t.status) && !isOffOrder(t.id)) sum += t.amount;
  return sum;
}

bool CheckoutCubit::isOffOrder(const QString& localId) const
{
  return std::find(offOrder_.begin(), offOrder_.end(), localId) != offOrder_.end();
}

std::vector<TenderModel> CheckoutCubit::countedTenders() const
{
  std::vector<TenderModel> out;
  for (const auto& t : tenders_)
    if (!isOffOrder(t.id)) out.push_back(t);
  return out;
}

// With a total of 100, cash 60 and card 50, totalPaid is 110, so remaining is 0 and change is 10.
// At most one of the two is above zero.
Decimal CheckoutCubit::remaining() const { return checkoutPositive(orderTotal() - totalPaid()); }
Decimal CheckoutCubit::change() const { return checkoutPositive(totalPaid() - orderTotal()); }

bool CheckoutCubit::canConfirm() const
{
  // Overpaying is allowed, as remaining never falls below zero. The phase test shuts out a running
  // confirm and a payment already settled.
  return remaining() == Decimal(0) && !tenders_.empty() && fsm_ == CheckoutFsmState::tenderBuilding;
}

bool CheckoutCubit::showCashShortcuts() const
{
  if (remaining() <= Decimal(0)) return false;
  // True for an empty list too, so the shortcuts show before the first tender. One tender of
  // another method hides them.
  return std::all_of(tenders_.begin(), tenders_.end(),
                     [](const TenderModel& t) { return t.method == TenderMethod::cash; });
}

std::optional<QString> CheckoutCubit::serverTenderId(const QString& localId) const
{
  const auto it = serverIds_.constFind(localId);
  if (it == serverIds_.constEnd()) return std::nullopt;
  return *it;
}

void CheckoutCubit::emitKind(CheckoutCubitState::Kind kind, QString message)
{
  CheckoutCubitState next;
  next.kind = kind;
  next.message = std::move(message);
  // The serial makes two emissions of the same kind, such as two tenders added in a row, different
  // states.
  next.serial = state().serial + 1;
  emitState(std::move(next));
}

void CheckoutCubit::bindOrder(std::optional<QString> orderId, std::optional<Decimal> orderTotalOverride,
                              std::vector<QString> paidTenderIds)
{
  orderId_ = std::move(orderId);
  totalOverride_ = orderTotalOverride;
  // A new binding replaces the earlier ids. Blank ones are dropped here because the rest go into
  // the settle body as they are.
  paidBefore_.clear();
  for (const QString& id : paidTenderIds)
    if (!id.trimmed().isEmpty()) paidBefore_.push_back(id.trimmed());
}

void CheckoutCubit::seedPrimaryTender(const std::optional<QString>& initialMethod)
{
  // A list that already has tenders is left alone, so calling this again does not add a second
  // one.
  if (!tenders_.empty() || !initialMethod) return;
  std::optional<TenderMethod> method;
  // The opener's words are not the wire words: "credit" stands for card here, which
  // tenderMethodFromWire would not find. The match is case-sensitive.
  const QString code = initialMethod->trimmed();
  if (code == u"cash") method = TenderMethod::cash;
  else if (code == u"credit") method = TenderMethod::card;
  else if (code == u"points") method = TenderMethod::points;
  else if (code == u"instapay") method = TenderMethod::instapay;
  if (!method) return;
  // The first tender covers the whole total, which is the bound override if there is one.
  const Decimal total = orderTotal();
  if (total > Decimal(0)) addTender(*method, total);
}

void CheckoutCubit::addTender(TenderMethod method, Decimal amount)
{
  if (amount <= Decimal(0) || frozen()) return;
  TenderModel t;
  // The local id ties the tender to its server id, posted signature and post key, and stays the
  // same when the amount changes.
  t.id = generateUuidV4();
  t.method = method;
  t.amount = amount;
  t.createdAt = Clock::now();
  tenders_.push_back(std::move(t));
  fsm_ = CheckoutFsmState::tenderBuilding;
  emitKind(CheckoutCubitState::Kind::tenderAdded);
}

void CheckoutCubit::addQuickCashAmount(Decimal amount)
{
  if (frozen()) return;
  for (auto& t : tenders_) {
    if (t.method != TenderMethod::cash) continue;
    // The first cash tender grows instead of a second being added: 50 and then 20 give one tender
    // of 70. If the 50 was already posted, the signature no longer matches and the next confirm
    // replaces it on the order.
    t = t.copyWith(t.amount + amount, std::nullopt);
    fsm_ = CheckoutFsmState::tenderBuilding;
    emitKind(CheckoutCubitState::Kind::tenderUpdated);
    return;
  }
  addTender(TenderMethod::cash, amount);
}

void CheckoutCubit::setExactCash()
{
  const Decimal left = remaining();
  if (left > Decimal(0)) addQuickCashAmount(left);
}

void CheckoutCubit::dropServerEntries(const QString& localId)
{
  // Both entries go together. A server id left behind would keep a removed tender in the next
  // settle instead of having it posted again.
  serverIds_.remove(localId);
  postedSignatures_.remove(localId);
}

QCoro::Task<TenderRemoval> CheckoutCubit::removeTender(QString localId, bool terminalReversed,
                                                       std::optional<QString> supervisorPin,
                                                       std::optional<QString> approverId)
{
  // One payment at a time: nothing leaves the list while a confirm runs or
  // while its settle may have been taken.
  if (isSubmitting()) co_return TenderRemoval::busy;
  if (unknown_) {
    lastRemovalError_ = checkoutText("checkout.outcomeUnknown");
    // After a reversal on the terminal no error state is emitted; the return value and
    // lastRemovalError_ carry the result to the caller.
    if (!terminalReversed) emitKind(CheckoutCubitState::Kind::submitError, *lastRemovalError_);
    co_return TenderRemoval::failed;
  }
  // The cubit can be destroyed while a reply is awaited. The remote is held by its own pointer,
  // and self is tested before a member is touched again.
  const QPointer<CheckoutCubit> self(this);
  const auto server = serverTenderId(localId);
  // A tender that was never posted is unknown to the back end and is just taken off the local
  // list.
  if (server && orderId_ && !orderId_->isEmpty()) {
    const std::shared_ptr<CheckoutRemoteDs> remote = remote_;
    const Result<Json> r = co_await remote->removeTender(*orderId_, *server, terminalReversed, supervisorPin, approverId);
    if (!self) co_return TenderRemoval::failed;
    if (!r) {
      lastRemovalError_ = r.failure().message;
      // The tender stays listed with its server id. A captured card gets its own result instead of
      // an error state, since it can be removed once the terminal has reversed the charge, by a
      // call with terminalReversed set.
      if (r.failure().code == QStringLiteral("card_tender_captured")) co_return TenderRemoval::cardCaptured;
      if (!terminalReversed) emitKind(CheckoutCubitState::Kind::submitError, r.failure().message);
      co_return TenderRemoval::failed;
    }
    dropServerEntries(localId);
  }
  const auto it = std::find_if(tenders_.begin(), tenders_.end(), [&](const TenderModel& t) { return t.id == localId; });
  if (it != tenders_.end()) tenders_.erase(it);
  reversalsNeeded_.erase(std::remove(reversalsNeeded_.begin(), reversalsNeeded_.end(), localId), reversalsNeeded_.end());
  offOrder_.erase(std::remove(offOrder_.begin(), offOrder_.end(), localId), offOrder_.end());
  // With no tender left there is nothing to confirm, so the phase steps back. A settled payment
  // stays settled, even when its last leftover tender is removed.
  if (tenders_.empty() && fsm_ != CheckoutFsmState::tenderSettled) fsm_ = CheckoutFsmState::pricingConfirmed;
  emitKind(CheckoutCubitState::Kind::tenderRemoved);
  co_return TenderRemoval::removed;
}

QString CheckoutCubit::postKeyFor(const TenderModel& tender)
{
  const QString signature = tender.signature();
  const auto it = postKeys_.constFind(tender.id);
  // The same tender with the same method and amount keeps its key, so a post whose answer was lost
  // is repeated under the first key. A card changed from 30 to 40 gets a new key, because its body
  // differs.
  if (it != postKeys_.constEnd() && it->first == signature) return it->second;
  const QString key = generateUuidV4();
  postKeys_.insert(tender.id, {signature, key});
  return key;
}

QString CheckoutCubit::failureMessage(const Failures& failure)
{
  return offlineLike(failure) ? checkoutText("splitPay.offlineKept") : failure.message;
}

bool CheckoutCubit::replyShowsPaid(const Json& reply)
{
  if (!reply.is_object()) return false;
  // A nested order decides alone; a payment_status beside it is not looked at.
  if (reply.contains("order") && reply["order"].is_object()) return orderShowsPaid(reply["order"]);
  return orderShowsPaid(reply);
}

SubmitResult CheckoutCubit::stopWith(const QString& message)
{
  // Back to building, so the cashier can change tenders or confirm again. Tenders already posted
  // keep their server ids, and an open doubt in unknown_ is left as it was.
  fsm_ = CheckoutFsmState::tenderBuilding;
  if (ports_) ports_->playPaymentFailed();
  emitKind(CheckoutCubitState::Kind::submitError, message);
  return SubmitResult::failed;
}

SubmitResult CheckoutCubit::stopUnknown(const QString& message)
{
  // The phase is the same as after a plain failure, so confirm stays possible; this flag makes it
  // start by reading the order back.
  unknown_ = true;
  fsm_ = CheckoutFsmState::tenderBuilding;
  if (ports_) ports_->playPaymentFailed();
  emitKind(CheckoutCubitState::Kind::settleUnknown, message);
  return SubmitResult::unknown;
}

QCoro::Task<SubmitResult> CheckoutCubit::submitAndSettle(QString orderId)
{
  // Tested and then marked as submitting without an await in between, so a second confirm cannot
  // slip in.
  if (isSubmitting()) co_return SubmitResult::busy;
  if (!canConfirm()) {
    emitKind(CheckoutCubitState::Kind::submitError, QStringLiteral("Tenders do not cover the order total."));
    co_return SubmitResult::failed;
  }
  // As in removeTender, self is tested after each await. A destroyed cubit ends the run there,
  // without starting the next request.
  const QPointer<CheckoutCubit> self(this);
  const std::shared_ptr<CheckoutRemoteDs> remote = remote_;
  orderId_ = orderId;
  fsm_ = CheckoutFsmState::tenderSubmitting;
  emitKind(CheckoutCubitState::Kind::submitting);

  // The last settle may have been taken: the order read back says so. An
  // order that cannot be read gets the same settle again (same key, same
  // body), which the back end answers as before.
  if (unknown_) {
    const Result<Json> read = co_await remote->fetchOrder(orderId);
    if (!self) co_return SubmitResult::failed;
    if (read && orderShowsPaid(read.value())) {
      // Paid after all: the outcome is recorded as a settle would give it, and no second settle is
      // sent.
      remote->outcomes().record(orderId, Json{{"order", read.value()}});
      co_return finishSettled();
    }
  }

  // Posts every tender not yet on the order, in list order, one at a time.
  const std::vector<TenderModel> snapshot = tenders_;
  // Works on a copy, since iterating tenders_ across an await would break if the list changed
  // meanwhile.
  for (const TenderModel& tender : snapshot) {
    const QString signature = tender.signature();
    if (const auto server = serverTenderId(tender.id)) {
      // Unchanged since it was posted, so it is skipped. Cash posted as 50 and since raised to 70
      // has another signature: the old entry is removed from the order, and the tender is posted
      // again below under a new key.
      if (postedSignatures_.value(tender.id) == signature) continue;
      const Result<Json> removed = co_await remote->removeTender(orderId, *server);
      if (!self) co_return SubmitResult::failed;
      if (!removed) co_return stopWith(failureMessage(removed.failure()));
      // Forgotten at once, before the new post. If that post fails, the next confirm posts again
      // instead of removing a tender that is already gone.
      dropServerEntries(tender.id);
    }
    const Json body = {{"method", tenderMethodWire(tender.method).toStdString()}, {"amount", tender.amount.toJson()}};
    const QString key = postKeyFor(tender);
    const Result<Json> posted = co_await remote->addTender(key, orderId, body);
    if (!self) co_return SubmitResult::failed;
    // The first failure ends the run. Tenders posted before it are remembered, so the next confirm
    // goes on with this one.
    if (!posted) co_return stopWith(failureMessage(posted.failure()));
    const Json& reply = posted.value();
    // A reply without an id leaves the tender without a server entry, and the check after this
    // loop then stops before the settle.
    if (reply.contains("tender") && reply["tender"].is_object()) {
      const QString id = checkoutJsonText(reply["tender"], "id");
      if (!id.isEmpty()) {
        serverIds_.insert(tender.id, id);
        postedSignatures_.insert(tender.id, signature);
      }
    }
  }

  std::vector<QString> ids;
  for (const TenderModel& t : tenders_) {
    const auto server = serverTenderId(t.id);
    // The settle must name every tender in the list; leaving one out would settle with less than
    // the cashier sees.
    if (!server) co_return stopWith(checkoutText("splitPay.unknownTender"));
    ids.push_back(*server);
  }
  // The checks paid before this payment cover the rest of the total.
  for (const QString& id : paidBefore_)
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  // Sorted, so the key always goes with one body.
  ids = SettleKey::sorted(std::move(ids));
  const QString key = settleKey_.keyFor(ids);
  const Result<Json> settled = co_await remote->settle(key, orderId, ids);
  if (!self) co_return SubmitResult::failed;
  if (!settled) {
    settleKey_.afterFailure(settled.failure());
    // The doubt is kept apart from a refusal: the tenders stay on the order, and the next confirm
    // finds out what happened.
    if (settleMayHaveHappened(settled.failure())) co_return stopUnknown(checkoutText("checkout.outcomeUnknown"));
    // A clear refusal also ends the doubt of an earlier attempt, so tenders can be removed again.
    unknown_ = false;
    co_return stopWith(failureMessage(settled.failure()));
  }
  const Json& reply = settled.value();
  // A missing flag gives null, which is not equal to true, so an ordinary reply passes on.
  if (reply.value("captured_card", Json()) == true) {
    unknown_ = false;
    settleKey_.afterRefusal();
    const QString captured = checkoutJsonText(reply, "tender_id");
    bool known = false;
    for (const auto& v : serverIds_) known = known || v == captured;
    // A charged card that this payment does not know joins the list. Its server id and signature
    // are stored as if it had been posted here, so the next confirm names it in the settle without
    // posting it. With a total of 100 and cash of 100, a captured card of 40 makes totalPaid 140
    // and change 40, until the cashier removes a tender.
    if (!known && !captured.isEmpty()) {
      TenderModel card;
      card.id = generateUuidV4();
      card.method = TenderMethod::card;
      // Without a readable amount the card is listed at zero, so its id still reaches the next
      // settle.
      card.amount = coerceDecimal(reply.value("amount", Json())).value_or(Decimal(0));
      card.createdAt = Clock::now();
      serverIds_.insert(card.id, captured);
      postedSignatures_.insert(card.id, card.signature());
      tenders_.push_back(card);
    }
    const QString message = checkoutJsonText(reply, "message");
    co_return stopWith(message.isEmpty() ? checkoutText("splitPay.unknownTender") : message);
  }
  if (reply.value("already_paid", Json()) == true) {
    unknown_ = false;
    co_await reconcileAlreadyPaid();
    // The order is paid whether or not the cubit still exists, so this is settled and not failed.
    if (!self) co_return SubmitResult::settled;
    // Done here and not through finishSettled, which would mark every tender settled, including
    // those that the reconciling left pending.
    fsm_ = CheckoutFsmState::tenderSettled;
    emitKind(CheckoutCubitState::Kind::submitSuccess);
    co_return SubmitResult::settled;
  }
  // A reply that does not show the order paid proves nothing either way.
  if (!replyShowsPaid(reply)) co_return stopUnknown(checkoutText("checkout.outcomeUnknown"));
  co_return finishSettled();
}

SubmitResult CheckoutCubit::finishSettled()
{
  // The order is known to be paid, so the doubt ends before listeners see the success.
  unknown_ = false;
  for (auto& t : tenders_) t = t.copyWith(std::nullopt, TenderStatus::settled);
  fsm_ = CheckoutFsmState::tenderSettled;
  if (ports_) ports_->playPaymentSuccess();
  emitKind(CheckoutCubitState::Kind::submitSuccess);
  return SubmitResult::settled;
}

// The order was paid already (by another till, or by this settle's lost
// answer): the tenders it counts stay, other tenders of this payment come
// off it, and a charged card that it does not count waits for its reversal.
QCoro::Task<void> CheckoutCubit::reconcileAlreadyPaid()
{
  const QPointer<CheckoutCubit> self(this);
  const std::shared_ptr<CheckoutRemoteDs> remote = remote_;
  const QString orderId = orderId_.value_or(QString());
  const Result<Json> order = co_await remote->fetchOrder(orderId);
  if (!self) co_return;
  if (!order) {
    // Nothing is removed on a guess; what was posted stays for the back
    // office to see.
    for (auto& t : tenders_) t = t.copyWith(std::nullopt, TenderStatus::settled);
    co_return;
  }
  const QSet<QString> counted = countedTenderIds(order.value());
  std::vector<TenderModel> kept;
  // Each removal below awaits, so the loop runs over a copy and the result is gathered in kept.
  const std::vector<TenderModel> snapshot = tenders_;
  for (const TenderModel& t : snapshot) {
    const auto server = serverTenderId(t.id);
    if (!server) continue;
    if (counted.contains(*server)) {
      kept.push_back(t.copyWith(std::nullopt, TenderStatus::settled));
      continue;
    }
    const Result<Json> removed = co_await remote->removeTender(orderId, *server);
    if (!self) co_return;
    if (removed) {
      // Off the order and not added to kept, so the tender also leaves the list.
      dropServerEntries(t.id);
      continue;
    }
    // Still on the order, which does not count it: kept for the cashier
    // to remove (a charged card after its reversal on the terminal).
    kept.push_back(t.copyWith(std::nullopt, TenderStatus::pending));
    // Listed here, it no longer adds to totalPaid or countedTenders, yet it keeps its server id,
    // which removeTender needs to take it off the order later.
    offOrder_.push_back(t.id);
    if (t.method == TenderMethod::card && removed.failure().code == QStringLiteral("card_tender_captured"))
      reversalsNeeded_.push_back(t.id);
    lastRemovalError_ = removed.failure().message;
  }
  // Replaced in one step at the end, so the list stays whole while the removals run.
  tenders_ = std::move(kept);
}

bool CheckoutCubit::closeCheckout()
{
  // A confirm in progress may be about to settle; closing now would remove tenders from under it.
  if (isSubmitting()) return false;
  if (isClosed()) return true;
  std::vector<QString> posted;
  for (const auto& id : serverIds_) posted.push_back(id);
  // Sorted, so the removals go out in an order that does not depend on the map's.
  std::sort(posted.begin(), posted.end());
  const QString orderId = orderId_.value_or(QString());
  // A settled payment keeps its tenders on the order, and without posted ones there is nothing to
  // take back.
  if (fsm_ != CheckoutFsmState::tenderSettled && !orderId.isEmpty() && !posted.empty()) {
    if (unknown_) {
      // Everything the listener may need is copied now, because the cubit cannot be asked once the
      // order has been read. The tenders are marked settled in advance, for the case that the
      // order turns out paid.
      CheckoutClosedUnknown closed;
      closed.orderId = orderId;
      for (const auto& t : tenders_) {
        if (!tenderCounts(t.status)) continue;
        closed.tenders.push_back(t.copyWith(std::nullopt, TenderStatus::settled));
        closed.hasCash = closed.hasCash || t.method == TenderMethod::cash;
      }
      closed.change = change();
      closed.totalOverride = totalOverride_;
      // Not awaited: the coroutine goes on by itself with its own copies and its share of the
      // remote. Just this path reads the order first; when the settle is known not to have
      // happened, the tenders are removed straight away.
      resolveThenRemove(remote_, orderId, posted, onClose_, std::move(closed));
    }
    else removeAbandonedTenders(remote_, orderId, posted);
    serverIds_.clear();
    postedSignatures_.clear();
  }
  close();
  return true;
}

// Just the text is shortened to the currency's places; canConfirm compares the Decimal values.
QString CheckoutCubit::remainingText() const { return remaining().toFixed(decimals()); }
QString CheckoutCubit::changeText() const { return change().toFixed(decimals()); }
QString CheckoutCubit::totalPaidText() const { return totalPaid().toFixed(decimals()); }
QString CheckoutCubit::orderTotalText() const { return orderTotal().toFixed(decimals()); }

void CheckoutCubit::addTenderByWire(const QString& method)
{
  const auto m = tenderMethodFromWire(method);
  if (!m) return;
  // The new tender takes the whole rest: with a total of 100 and cash of 60, "card" adds 40. An
  // unknown word or a covered total adds nothing.
  const Decimal left = remaining();
  if (left > Decimal(0)) addTender(*m, left);
}

void CheckoutCubit::addQuickCash(const QString& amount)
{
  // Text that is no number, zero or a negative amount is ignored, so a shortcut cannot lower the
  // cash tender.
  if (const auto d = Decimal::parse(amount); d && *d > Decimal(0)) addQuickCashAmount(*d);
}

void CheckoutCubit::confirm()
{
  if (!orderId_) return;
  // The result is not used here; the screen learns it from the emitted states.
  submitAndSettle(*orderId_);
}

void CheckoutCubit::removeTenderById(const QString& localId) { removeTender(localId); }

}  // namespace vel
