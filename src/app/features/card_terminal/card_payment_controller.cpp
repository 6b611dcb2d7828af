/*
 * Runs card charges and their reversals as coroutines over a shared CardAttempt record. charge()
 * and reverse() first store a pending state through write(), then await the terminal, then store
 * its answer, so an interrupted request can be asked about later by its ref. The public reversal
 * calls only choose the key, amount and void preference; reverse() does the work. cartRef_ ties
 * attempts to the cart being sold, and onOrderPlaced() ends that tie. The controller may be
 * destroyed during an await, so a QPointer is tested before members are touched again.
 */
#include "features/card_terminal/card_payment_controller.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <utility>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/uuid_v4.h"
#include "features/card_terminal/manual_card_entry.h"

namespace vel {

QString cardDeclineMessage(std::optional<TerminalDeclineReason> reason, bool arabic)
{
  // The general text is the starting value, so a missing reason, notFound and other all end with
  // it.
  const char* key = "cardSheet.decline.other";
  switch (reason.value_or(TerminalDeclineReason::other)) {
    case TerminalDeclineReason::insufficientFunds: key = "cardSheet.decline.insufficientFunds"; break;
    case TerminalDeclineReason::cardBlocked: key = "cardSheet.decline.cardBlocked"; break;
    case TerminalDeclineReason::notAllowed: key = "cardSheet.decline.notAllowed"; break;
    case TerminalDeclineReason::notFound:
    case TerminalDeclineReason::other: break;
  }
  return translateArabicOrEnglish(arabic, QString::fromLatin1(key));
}

namespace {

QString cardOutcomeMessage(const TerminalResult& r, bool arabic)
{
  switch (r.status) {
    case TerminalTxnStatus::approved: return QString();
    case TerminalTxnStatus::declined:
      return (arabic ? QStringLiteral("العملية متمتش. ") : QStringLiteral("Payment not completed. ")) +
             cardDeclineMessage(r.declineReason, arabic);
    case TerminalTxnStatus::cancelled:
      return arabic ? QStringLiteral("العملية اتلغت. مفيش فلوس اتخصمت.")
                    : QStringLiteral("Payment cancelled. Nothing was charged.");
    // Leaves the switch for the warning below, so an outcome nobody knows is never worded as if
    // nothing was charged.
    case TerminalTxnStatus::unknown: break;
  }
  return arabic ? QStringLiteral("الماكينة مردتش بالنتيجة. ممكن تكون الفلوس اتخصمت. متجربش الكارت تاني قبل ما نتأكد "
                                 "من الماكينة.")
                : QStringLiteral("The terminal did not answer. The card may have been charged. Do not retry before "
                                 "checking the terminal.");
}

}  // namespace


QString cardAttemptMessage(const CardAttempt& attempt, bool arabic)
{
  // The attempt's state decides the wording and overrides the status in its result; the stored
  // result still supplies the decline reason.
  TerminalResult shown = attempt.result.value_or(TerminalResult{});
  switch (attempt.state) {
    case CardPaymentState::approved: shown.status = TerminalTxnStatus::approved; break;
    case CardPaymentState::declined: shown.status = TerminalTxnStatus::declined; break;
    case CardPaymentState::cancelled: shown.status = TerminalTxnStatus::cancelled; break;
    // A charge still waiting for the card gets the same warning as an unknown one, because the
    // request may already have reached the terminal.
    case CardPaymentState::pendingCard:
    case CardPaymentState::unknown: shown.status = TerminalTxnStatus::unknown; break;
  }
  return cardOutcomeMessage(shown, arabic);
}

QString cardChargeBlockMessage(CardChargeBlock block, bool arabic)
{
  Q_UNUSED(block);
  // An earlier charge with no answer: the card may have been charged, and
  // the next one waits until the terminal was asked about it.
  return cardOutcomeMessage(TerminalResult{}, arabic);
}

namespace {

CardPaymentState cardStateOf(TerminalTxnStatus status)
{
  switch (status) {
    case TerminalTxnStatus::approved: return CardPaymentState::approved;
    case TerminalTxnStatus::declined: return CardPaymentState::declined;
    case TerminalTxnStatus::cancelled: return CardPaymentState::cancelled;
    case TerminalTxnStatus::unknown: break;
  }
  return CardPaymentState::unknown;
}

// Subtracts the smaller from the larger, so the gap is never negative and the order of the
// arguments does not matter.
Decimal cardGap(const Decimal& a, const Decimal& b) { return a > b ? a - b : b - a; }

// Within a terminal's rounding of each other.
bool cardSameAmount(const Decimal& a, const Decimal& b) { return cardGap(a, b) < terminalAmountTolerance(); }

// What can still go back to the card: a charge of 100 with 30 reversed leaves 70.
Decimal cardLeft(const CardAttempt& a) { return a.amount - a.reversedAmount(); }

// Looks for the key in the current reversal and in the earlier ones. A pending or failed reversal
// does not count, and an empty key matches nothing, so records stored without a key are not taken
// for a finished request.
bool cardKeyDone(const CardAttempt& a, const QString& key)
{
  if (key.isEmpty()) return false;
  if (a.reversal == CardReversalState::done && a.reversalKey.value_or(QString()) == key) return true;
  for (const CardEarlierReversal& e : a.earlierReversals)
    if (e.key.value_or(QString()) == key) return true;
  return false;
}

}  // namespace

CardPaymentController::CardPaymentController(CardPaymentLedger& ledger, CardTerminalSource& terminals,
                                             CardAttemptScope& scope, ManualCardEntry& manual, QObject* parent)
    : QObject(parent), ledger_(ledger), terminals_(terminals), scope_(scope), manual_(manual)
{
}

bool CardPaymentController::enabled() { return terminals_.current() != nullptr; }

QString CardPaymentController::cartRef()
{
  // Made on first use and kept until cleared or replaced. held() comes through here and so can
  // create the ref, while orphans() and onOrderPlaced() read the member directly and do not.
  if (cartRef_.isEmpty()) cartRef_ = generateUuidV4();
  return cartRef_;
}

CardAttemptPtr CardPaymentController::held() { return ledger_.heldApproval(cartRef()); }

bool CardPaymentController::isHeldFor(const std::optional<QString>& cartKey, const Decimal& amount)
{
  const CardAttemptPtr h = held();
  if (!h || !cardSameAmount(h->amount, amount)) return false;
  // The keys decide only when both sides have one; otherwise the matching amount is enough.
  if (h->cartKey && cartKey) return *h->cartKey == *cartKey;
  return true;
}

std::vector<CardAttemptPtr> CardPaymentController::orphans()
{
  // With no cart begun there is no ref to leave out, so none is passed.
  return ledger_.orphans(cartRef_.isEmpty() ? std::nullopt : std::optional<QString>(cartRef_));
}

QCoro::Task<void> CardPaymentController::write(CardAttemptPtr attempt)
{
  // The write may finish after the controller is gone; the signal is sent only if it still exists.
  const QPointer<CardPaymentController> self(this);
  co_await ledger_.upsert(std::move(attempt));
  if (self) emit self->changed();
}

QCoro::Task<CardAttemptPtr> CardPaymentController::charge(Decimal amount, QString currency,
                                                        std::optional<QString> cartKey)
{
  const std::shared_ptr<PaymentTerminal> terminal = terminals_.current();
  if (!terminal) throw CardChargeBlocked(CardChargeBlock::noTerminal);
  if (amount <= Decimal()) throw CardChargeBlocked(CardChargeBlock::invalidAmount);
  // Tested before the held approval, so an unresolved charge refuses the call even when this cart
  // is already paid.
  if (!ledger_.unresolved().empty()) throw CardChargeBlocked(CardChargeBlock::unresolved);
  if (const CardAttemptPtr h = held()) {
    // Pressing pay again for an unchanged cart ends here, without a second request to the
    // terminal.
    if (isHeldFor(cartKey, amount)) co_return h;
    // The cart changed after its charge (its amount or its content): that
    // approval now paid nothing.
    cartRef_ = generateUuidV4();
    emit changed();
  }
  const QPointer<CardPaymentController> self(this);
  // A copy, because cartRef_ can change while this coroutine is suspended.
  const QString cart = cartRef();
  // Numbers go on from the ledger's count: with two attempts stored for the cart, this one is 3
  // and its ref ends in "-3".
  const int n = ledger_.attemptsFor(cart) + 1;
  auto attempt = std::make_shared<CardAttempt>();
  attempt->ref = cart + u'-' + QString::number(n);
  attempt->orderRef = cart;
  attempt->attempt = n;
  attempt->amount = amount;
  attempt->currency = currency;
  // The cart it is charged for: the approval pays that cart only.
  attempt->cartKey = std::move(cartKey);
  // The terminal's own name ("simulator" for the till's simulated one), so
  // that a reversal later finds the terminal that took the charge.
  attempt->provider = terminal->provider();
  const QString terminalId = terminal->terminalId();
  attempt->terminalId = terminalId.isEmpty() ? QStringLiteral("SIM-000000") : terminalId;
  attempt->state = CardPaymentState::pendingCard;
  attempt->createdAt = attempt->updatedAt = Clock::now();
  attempt->storeId = scope_.storeId();
  attempt->shiftId = scope_.shiftId();
  // Written before the terminal is asked: a till stopped while it waits
  // still knows the card may have been charged.
  co_await write(attempt);
  TerminalResult result;
  try {
    const QString ref = attempt->ref;
    result = co_await terminal->startSale(amount, currency, ref);
  } catch (...) {
    reportCaught(u"charging a card on the terminal");
    // The sale may have reached the terminal before the failure, so the result is unknown and not
    // declined. That keeps later charges refused until resolve() gets an answer.
    result = TerminalResult{};
    result.status = TerminalTxnStatus::unknown;
    result.type = TerminalTxnType::sale;
    result.terminalId = attempt->terminalId;
    result.timestamp = Clock::now();
    result.amount = amount;
    result.currency = currency;
    result.raw = nlohmann::ordered_json::object();
  }
  // Fills what the terminal left blank, so the stored result still names its sale, terminal and
  // currency.
  if (result.ref.isEmpty()) result.ref = attempt->ref;
  if (result.terminalId.isEmpty()) result.terminalId = attempt->terminalId;
  if (result.currency.isEmpty()) result.currency = currency;
  attempt->result = result;
  attempt->state = cardStateOf(result.status);
  // write() is a member and must not be called on a destroyed controller; the caller still
  // receives the outcome in the attempt.
  if (!self) co_return attempt;
  co_await write(attempt);
  co_return attempt;
}

QCoro::Task<CardAttemptPtr> CardPaymentController::resolve(CardAttemptPtr attempt)
{
  if (!attempt) co_return attempt;
  // The terminal that took the charge is preferred, as it is the one that knows the ref; the
  // current one is asked only when that provider has none.
  std::shared_ptr<PaymentTerminal> terminal = terminals_.forProvider(attempt->provider);
  if (!terminal) terminal = terminals_.current();
  if (!terminal) co_return attempt;
  const QPointer<CardPaymentController> self(this);
  TerminalResult answer;
  try {
    const QString ref = attempt->ref;
    answer = co_await terminal->queryStatus(ref);
  } catch (...) {
    reportCaught(u"asking the terminal about a card charge");
    co_return attempt;
  }
  // An unknown answer must not overwrite the record, so the attempt stays as it was and can be
  // asked about again.
  if (answer.status == TerminalTxnStatus::unknown || !self) co_return attempt;
  attempt->result = answer;
  attempt->state = cardStateOf(answer.status);
  co_await write(attempt);
  co_return attempt;
}

// Changes no attempt itself: the charge() waiting on startSale() records how the sale ended. False
// covers a missing terminal and a failed request as well as a refusal.
QCoro::Task<bool> CardPaymentController::cancelPending()
{
  const std::shared_ptr<PaymentTerminal> terminal = terminals_.current();
  if (!terminal) co_return false;
  try {
    co_return co_await terminal->cancelPending();
  } catch (...) {
    reportCaught(u"stopping the card sale in flight");
  }
  co_return false;
}

QCoro::Task<CardReversalOutcome> CardPaymentController::reverseForOrder(std::optional<Decimal> amount, QString orderId,
                                                                       QString key)
{
  const CardAttemptPtr attempt = ledger_.forOrder(orderId);
  if (!attempt) co_return CardReversalOutcome::notTerminal;
  const Decimal left = cardLeft(*attempt);
  // A line refunded after an earlier one still reaches the card; only a
  // request that went through before, or a charge with nothing left, is
  // answered at once.
  if (cardKeyDone(*attempt, key) ||
      (attempt->reversal == CardReversalState::done && left < terminalAmountTolerance()))
    co_return CardReversalOutcome::done;
  // With 70 left, a request for 50 gives 50, while 80, zero, a negative amount or none gives the
  // whole 70.
  const Decimal asked = amount && *amount > Decimal() && *amount <= left ? *amount : left;
  const bool voidPreferred = false;
  co_return co_await reverse(attempt, key, voidPreferred, asked);
}

QCoro::Task<CardReversalOutcome> CardPaymentController::retryReversal(CardAttemptPtr attempt)
{
  if (!attempt) co_return CardReversalOutcome::notTerminal;
  const Decimal left = cardLeft(*attempt);
  Decimal amount = attempt->reversalResult && attempt->reversalResult->amount > Decimal() ? attempt->reversalResult->amount
                                                                                         : attempt->amount;
  // A retry must not ask for more than the charge still has.
  if (amount > left) amount = left;
  // The old key is kept so that reverse(), on finding the earlier request approved after all, sees
  // the same request and stops there.
  const QString key = attempt->reversalKey.value_or(QStringLiteral("retry-") + attempt->ref);
  // Keeps a void a void when it is retried on a later day, as long as it covers the whole charge.
  const bool voidPreferred = attempt->reversalType == TerminalTxnType::voidSale;
  co_return co_await reverse(attempt, key, voidPreferred, amount);
}

QCoro::Task<CardReversalOutcome> CardPaymentController::voidOrphan(CardAttemptPtr attempt)
{
  if (!attempt) co_return CardReversalOutcome::notTerminal;
  // Built from the attempt's ref, so repeated calls for one orphan carry the same key.
  const QString key = QStringLiteral("orphan-") + attempt->ref;
  const bool voidPreferred = true;
  const Decimal amount = attempt->amount;
  co_return co_await reverse(attempt, key, voidPreferred, amount);
}

QCoro::Task<CardReversalOutcome> CardPaymentController::reverse(CardAttemptPtr a, QString key, bool voidPreferred,
                                                               Decimal amount)
{
  // No fallback to the current terminal here, unlike resolve(): money goes back only through the
  // provider that took the sale.
  const std::shared_ptr<PaymentTerminal> terminal = terminals_.forProvider(a->provider);
  if (!terminal) co_return CardReversalOutcome::unknown;
  const QPointer<CardPaymentController> self(this);
  if (a->reversalRef && (a->reversal == CardReversalState::pending || a->reversal == CardReversalState::failed)) {
    // The last request may have gone through after all: asked first, so a
    // reversal is never made twice.
    TerminalResult earlier;
    try {
      const QString ref = *a->reversalRef;
      earlier = co_await terminal->queryStatus(ref);
    } catch (...) {
      reportCaught(u"asking the terminal about a card reversal");
      co_return CardReversalOutcome::unknown;
    }
    if (!self) co_return CardReversalOutcome::unknown;
    if (earlier.status == TerminalTxnStatus::unknown) co_return CardReversalOutcome::unknown;
    if (earlier.status == TerminalTxnStatus::approved) {
      a->reversal = CardReversalState::done;
      a->reversalResult = earlier;
      co_await write(a);
      if (!self) co_return CardReversalOutcome::done;
      const Decimal left = cardLeft(*a);
      // The same key means this very request has now been found done. A different key is a further
      // refund, which goes on with at most what is left: 80 asked with 70 left becomes 70.
      if (a->reversalKey.value_or(QString()) == key || left < terminalAmountTolerance())
        co_return CardReversalOutcome::done;
      if (amount > left) amount = left;
    }
  }
  if (a->reversal == CardReversalState::done) {
    // The next refund of a charge given back line by line: the one done
    // goes among the earlier ones, and this one gets a ref of its own.
    CardEarlierReversal done;
    done.ref = a->reversalRef.value_or(QString());
    done.key = a->reversalKey;
    done.amount = a->reversedAmount();
    // The total covers the earlier reversals too, so taking them off leaves this one's own share:
    // 50 back in all with 30 earlier records 20. It runs before the push, or the entry would be
    // subtracted from itself.
    for (const CardEarlierReversal& e : a->earlierReversals) done.amount -= e.amount;
    a->earlierReversals.push_back(std::move(done));
    a->reversal = CardReversalState::none;
    a->reversalType.reset();
    // Clearing the ref makes the next reversal's ref end in "-1" again.
    a->reversalRef.reset();
    a->reversalResult.reset();
    a->reversalKey.reset();
  }
  const std::size_t k = a->earlierReversals.size() + 1;
  const QDateTime chargedAt = a->result ? a->result->timestamp : a->updatedAt;
  // Compared by local calendar day, so a sale at 23:50 is no longer today's ten minutes later. An
  // invalid time never counts as today.
  const bool today = chargedAt.isValid() && chargedAt.toLocalTime().date() == Clock::now().toLocalTime().date();
  // A void takes back the whole sale; a part, or anything after a part,
  // is refunded.
  const bool asVoid = k == 1 && cardSameAmount(amount, a->amount) && (today || voidPreferred);
  QString base = a->ref + (asVoid ? QStringLiteral("-void") : QStringLiteral("-refund"));
  if (k > 1) base += QString::number(k);
  // For a sale ref R, the first refund is "R-refund-1", a new try after it failed is "R-refund-2",
  // and the next refund after a finished one is "R-refund2-1".
  const QString reversalRef = base + (a->reversalRef ? QStringLiteral("-2") : QStringLiteral("-1"));
  a->reversal = CardReversalState::pending;
  a->reversalType = asVoid ? TerminalTxnType::voidSale : TerminalTxnType::refund;
  a->reversalRef = reversalRef;
  a->reversalKey = key;
  // Stored before the terminal is asked, so if the till stops meanwhile the next reverse() finds
  // this ref pending and queries it first.
  co_await write(a);
  if (!self) co_return CardReversalOutcome::unknown;
  TerminalResult answer;
  try {
    const QString saleRef = a->ref;
    if (asVoid) answer = co_await terminal->voidSale(saleRef, reversalRef);
    else answer = co_await terminal->refund(saleRef, reversalRef, amount);
  } catch (...) {
    reportCaught(u"giving a card payment back on the terminal");
    // The reversal stays pending with its ref, because the terminal may have carried it out; the
    // next call asks before sending another.
    co_return CardReversalOutcome::unknown;
  }
  if (!self) co_return CardReversalOutcome::unknown;
  // A terminal may answer without an amount; the one asked for is stored, since retryReversal()
  // reads it.
  if (answer.amount.isZero()) answer.amount = amount;
  a->reversalResult = answer;
  CardReversalOutcome outcome = CardReversalOutcome::unknown;
  switch (answer.status) {
    case TerminalTxnStatus::approved:
      a->reversal = CardReversalState::done;
      outcome = CardReversalOutcome::done;
      break;
    case TerminalTxnStatus::declined:
    case TerminalTxnStatus::cancelled:
      // The ref and key are kept, so a later try still begins by asking about this request.
      a->reversal = CardReversalState::failed;
      outcome = CardReversalOutcome::declined;
      break;
    // Nothing is settled, so the reversal stays pending and the caller is told unknown.
    case TerminalTxnStatus::unknown: break;
  }
  co_await write(a);
  co_return outcome;
}

QCoro::Task<void> CardPaymentController::onOrderPlaced(std::optional<QString> clientOrderId, QString method,
                                                      std::optional<QString> serverOrderId)
{
  const QPointer<CardPaymentController> self(this);
  const CardAttemptPtr h = cartRef_.isEmpty() ? nullptr : ledger_.heldApproval(cartRef_);
  // Only a "credit" placement binds the approval. Under another method it stays unbound, and once
  // the cart ref is cleared orphans() can list it.
  if (h && method == u"credit") {
    try {
      co_await ledger_.bind(h, clientOrderId, serverOrderId);
    } catch (...) {
      // The ledger in memory holds the binding; only its write failed.
      reportCaught(u"binding a card approval to its order");
    }
    // manual_ and cartRef_ are reached through this object, so nothing more can be done once it is
    // gone.
    if (!self) co_return;
  }
  try {
    // No method is handed over when an approval was held, which tells the manual entry apart from
    // a placement without one.
    const std::optional<QString> handed = h ? std::nullopt : std::optional<QString>(method);
    co_await manual_.onOrderPlaced(clientOrderId, handed, serverOrderId);
  } catch (...) {
    reportCaught(u"keeping a typed card slip");
  }
  if (!self) co_return;
  // Reached even when the binding or the slip failed, because the order is already placed; the
  // next cartRef() then makes a new ref.
  cartRef_.clear();
  emit changed();
}

}  // namespace vel
