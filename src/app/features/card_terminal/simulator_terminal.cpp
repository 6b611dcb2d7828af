/*
 * Plays a card terminal and its host inside the till. A sale draws its outcome and card at once,
 * then waits on a notifier until its timer, a cancel or the destructor finishes it. Answers are
 * journaled before the caller hears them, so a lost answer can still be looked up by reference.
 * Voids and refunds are judged against the approved sale and the earlier reversals found in that
 * same journal, and the batch is filtered out of it. Coroutines hold a weak pointer to alive_ and
 * test it after a wait before touching members again.
 */
#include "features/card_terminal/simulator_terminal.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <utility>

#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using HostJson = nlohmann::ordered_json;

// Holds no state of its own, because each draw goes to Qt's shared system generator.
class SystemSimRandom final : public SimRandom {
 public:
  quint32 below(quint32 bound) override { return QRandomGenerator::system()->bounded(bound); }
};

// Reads a journal field as text, giving an empty string when it is missing or cannot be coerced,
// so comparisons on damaged entries simply fail to match.
QString hostText(const HostJson& entry, std::string_view key)
{
  return coerceString(jsonField(entry, key)).value_or(QString());
}

// Approval is tested first, so a reason passed along with it is ignored. An answer with neither
// approval nor reason, such as a customer's cancel, gets an empty code, and a reason without a
// code of its own falls through to "05".
QString hostResponseCode(TerminalTxnStatus status, std::optional<TerminalDeclineReason> reason)
{
  if (status == TerminalTxnStatus::approved) return QStringLiteral("00");
  if (!reason) return QString();
  switch (*reason) {
    case TerminalDeclineReason::insufficientFunds: return QStringLiteral("51");
    case TerminalDeclineReason::cardBlocked: return QStringLiteral("62");
    case TerminalDeclineReason::notFound: return QStringLiteral("25");
    case TerminalDeclineReason::notAllowed: return QStringLiteral("57");
    case TerminalDeclineReason::other: break;
  }
  return QStringLiteral("05");
}

// Marks the raw part of an answer as simulated; result() adds the response code on top.
HostJson simulatedRaw()
{
  HostJson raw = HostJson::object();
  raw["provider"] = "simulator";
  raw["simulated"] = true;
  return raw;
}

}  // namespace

std::shared_ptr<SimRandom> systemSimRandom() { return std::make_shared<SystemSimRandom>(); }

// State of one sale, shared by startSale, the timer's callback and inFlight_, so it lives until
// the last of them lets go. An empty `finished` means the terminal is still busy with it.
struct SimulatorTerminal::Sale {
  QString ref;
  Decimal amount;
  QString currency;
  DemoCard card;
  std::optional<TerminalResult> finished;
  std::unique_ptr<AsyncNotifier> done = std::make_unique<AsyncNotifier>();
};

SimulatorTerminal::SimulatorTerminal(CacheHelper& prefs, std::shared_ptr<SimRandom> random, TerminalConfig config)
    : prefs_(prefs), random_(std::move(random)), config_(std::move(config)), timers_(std::make_unique<QObject>())
{
}

SimulatorTerminal::~SimulatorTerminal()
{
  *alive_ = false;
  // Its timer goes with the terminal: the waiting caller learns nothing more.
  if (inFlight_) finish(*inFlight_, lostAnswer(*inFlight_));
}

// The first answer wins: a later call for the same sale changes nothing and does not signal again.
void SimulatorTerminal::finish(Sale& sale, TerminalResult result)
{
  if (sale.finished) return;
  // Stored before the signal, because the woken startSale reads `finished` straight away.
  sale.finished = std::move(result);
  emit sale.done->fired();
}

// Builds a full answer as the host would give it. It draws random numbers only for approvals, so
// with a seeded source the status affects which draws later calls get.
TerminalResult SimulatorTerminal::result(TerminalTxnStatus status, QString currency,
                                         std::optional<TerminalDeclineReason> reason, QString ref, Decimal amount,
                                         std::optional<DemoCard> card, TerminalTxnType type)
{
  TerminalResult r;
  r.status = status;
  r.type = type;
  r.ref = std::move(ref);
  r.terminalId = terminalId();
  r.timestamp = Clock::now();
  r.amount = amount;
  r.currency = std::move(currency);
  r.declineReason = reason;
  if (status == TerminalTxnStatus::approved) {
    QString rrn;
    // Twelve separate digits, so leading zeros are kept; the number is text and not an integer.
    for (int i = 0; i < 12; ++i) rrn.append(QChar(u'0' + char16_t(random_->below(10))));
    static const QString kAuthLetters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ0123456789");
    QString auth;
    for (int i = 0; i < 6; ++i) auth.append(kAuthLetters.at(qsizetype(random_->below(quint32(kAuthLetters.size())))));
    r.rrn = rrn;
    r.authCode = auth;
  }
  if (card) {
    // Empty parts stay unset. A reversal builds its card from journal text, where a missing field
    // reads as empty.
    if (!card->last4.isEmpty()) r.last4 = card->last4;
    if (!card->scheme.isEmpty()) r.scheme = card->scheme;
  }
  r.raw = simulatedRaw();
  r.raw["response_code"] = hostResponseCode(status, reason).toStdString();
  return r;
}

// What the till sees when no answer arrives: reference, amount and currency, but no card, codes or
// decline reason, so nothing hints at what the host decided.
TerminalResult SimulatorTerminal::lostAnswer(const Sale& sale) const
{
  TerminalResult r;
  r.status = TerminalTxnStatus::unknown;
  r.ref = sale.ref;
  r.terminalId = config_.effectiveTerminalId();
  r.timestamp = Clock::now();
  r.amount = sale.amount;
  r.currency = sale.currency;
  r.raw = simulatedRaw();
  return r;
}

// A fixed outcome is returned without a draw. Otherwise the limits are cumulative over 0 to 99:
// 55% approve, 10% insufficient funds, 5% blocked, then 10% each for timeout, cancel and network
// drop. A draw of 64 means insufficient funds, 65 means blocked.
SimOutcome SimulatorTerminal::pick()
{
  if (config_.simOutcome != SimOutcome::random) return config_.simOutcome;
  const quint32 r = random_->below(100);
  if (r < 55) return SimOutcome::approve;
  if (r < 65) return SimOutcome::insufficientFunds;
  if (r < 70) return SimOutcome::cardBlocked;
  if (r < 80) return SimOutcome::timeout;
  if (r < 90) return SimOutcome::cancelledByCustomer;
  return SimOutcome::networkDrop;
}

SimulatorTerminal::DemoCard SimulatorTerminal::drawCard()
{
  static const DemoCard kCards[] = {{QStringLiteral("Visa"), QStringLiteral("4242")},
                                    {QStringLiteral("Mastercard"), QStringLiteral("4444")},
                                    {QStringLiteral("Meeza"), QStringLiteral("5078")},
                                    {QStringLiteral("Visa"), QStringLiteral("1881")},
                                    {QStringLiteral("Mastercard"), QStringLiteral("0005")}};
  return kCards[random_->below(quint32(std::size(kCards)))];
}

// Reads and parses the stored text on each call, so callers see the latest write and own their
// copy.
std::vector<HostJson> SimulatorTerminal::journal() const
{
  std::vector<HostJson> out;
  const QString text = prefs_.getDataString(kJournalKey).value_or(QString());
  if (text.isEmpty()) return out;
  // With exceptions turned off, malformed text yields a discarded value, which is not an array and
  // so ends as an empty journal.
  const HostJson list = HostJson::parse(text.toStdString(), nullptr, false);
  if (!list.is_array()) return out;
  for (const HostJson& entry : list)
    if (entry.is_object()) out.push_back(entry);
  return out;
}

std::optional<HostJson> SimulatorTerminal::journalEntry(const QString& ref) const
{
  for (const HostJson& entry : journal())
    if (hostText(entry, "ref") == ref) return entry;
  return std::nullopt;
}

// Only an approved entry of type sale can be reversed. A declined sale, or the reference of a void
// or refund, counts as not found.
std::optional<HostJson> SimulatorTerminal::approvedSale(const QString& originalRef) const
{
  const std::optional<HostJson> entry = journalEntry(originalRef);
  if (!entry || hostText(*entry, "status") != u"approved" || hostText(*entry, "type") != u"sale") return std::nullopt;
  return entry;
}

// Adds up approved voids and refunds of one sale. Refused attempts are journaled with the same
// original_ref, so the status test keeps them out of the sum.
Decimal SimulatorTerminal::reversed(const QString& originalRef) const
{
  Decimal sum;
  for (const HostJson& entry : journal())
    if (hostText(entry, "original_ref") == originalRef && hostText(entry, "status") == u"approved")
      sum += TerminalResult::fromJson(entry).amount;
  return sum;
}

QCoro::Task<bool> SimulatorTerminal::record(TerminalResult answer, std::optional<QString> originalRef)
{
  std::vector<HostJson> entries = journal();
  // Removing the old entry keeps one object per reference, and the new one goes to the end as the
  // newest.
  std::erase_if(entries, [&](const HostJson& e) { return hostText(e, "ref") == answer.ref; });
  HostJson json = answer.toJson();
  if (originalRef) json["original_ref"] = originalRef->toStdString();
  entries.push_back(std::move(json));
  // With 3000 entries stored and a new reference added, there are 3001, so drop is 1 and the
  // oldest is left out.
  const std::size_t drop = entries.size() > std::size_t(kJournalLimit) ? entries.size() - kJournalLimit : 0;
  HostJson list = HostJson::array();
  for (std::size_t i = drop; i < entries.size(); ++i) list.push_back(std::move(entries[i]));
  const QString text = QString::fromStdString(list.dump());
  co_return co_await prefs_.putString(kJournalKey, text);
}

QCoro::Task<TerminalResult> SimulatorTerminal::startSale(Decimal amount, QString currency, QString ref)
{
  // A known reference is answered from the journal before anything else, even while another sale
  // runs. A sale that timed out for the caller but was approved at the host therefore comes back
  // as approved.
  if (const std::optional<HostJson> stored = journalEntry(ref)) co_return TerminalResult::fromJson(*stored);
  // This refusal is not journaled, so the same reference can be sent again once the terminal is
  // free.
  if ((inFlight_ && !inFlight_->finished) || amount <= Decimal())
    co_return result(TerminalTxnStatus::declined, currency, TerminalDeclineReason::notAllowed, ref, amount);
  const SimOutcome outcome = pick();
  auto sale = std::make_shared<Sale>();
  sale->ref = ref;
  sale->amount = amount;
  sale->currency = currency;
  sale->card = drawCard();
  inFlight_ = sale;
  const qint64 delayMs = qint64(config_.simDelaySeconds) * 1000;
  // With a delay of 4 s, a timeout settles after 8000 ms, a network drop after 2300 ms and the
  // rest after 4000 ms.
  const qint64 after = outcome == SimOutcome::timeout       ? 2 * delayMs
                       : outcome == SimOutcome::networkDrop ? delayMs / 2 + 300
                                                            : delayMs;
  Clock::singleShot(after, timers_.get(), [this, sale, outcome] { settle(sale, outcome); });
  const std::weak_ptr<bool> alive = alive_;
  // The signal is not repeated for late listeners, so a sale that is already finished must not be
  // waited for.
  if (!sale->finished) co_await qCoro(sale->done.get(), &AsyncNotifier::fired);
  TerminalResult answer = *sale->finished;
  // Another sale may have taken the slot before this coroutine resumes, so it is cleared only if
  // it still holds this one.
  if (alive.lock() && inFlight_ == sale) inFlight_.reset();
  co_return answer;
}

// Decides what the host records and, separately, what the caller hears. With `lost` set, the
// journal gets the real outcome and the caller gets unknown, which queryStatus can resolve later.
QCoro::Task<void> SimulatorTerminal::settle(std::shared_ptr<Sale> sale, SimOutcome outcome)
{
  // Cancelled meanwhile: the journal keeps the cancel.
  if (sale->finished) co_return;
  const auto as = [&](TerminalTxnStatus status, std::optional<TerminalDeclineReason> reason) {
    return result(status, sale->currency, reason, sale->ref, sale->amount, sale->card);
  };
  TerminalResult recorded;
  bool lost = false;
  switch (outcome) {
    case SimOutcome::approve:
    // pick() replaces random with a drawn outcome, so this label only completes the switch.
    case SimOutcome::random: recorded = as(TerminalTxnStatus::approved, std::nullopt); break;
    case SimOutcome::insufficientFunds:
      recorded = as(TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds);
      break;
    case SimOutcome::cardBlocked: recorded = as(TerminalTxnStatus::declined, TerminalDeclineReason::cardBlocked); break;
    case SimOutcome::timeout:
      recorded = as(TerminalTxnStatus::approved, std::nullopt);
      lost = true;
      break;
    case SimOutcome::cancelledByCustomer: recorded = as(TerminalTxnStatus::cancelled, std::nullopt); break;
    case SimOutcome::networkDrop:
      // The coin is drawn before the answer is built, and only the approved side goes on to draw
      // reference digits.
      recorded = random_->below(2) == 0 ? as(TerminalTxnStatus::approved, std::nullopt)
                                        : as(TerminalTxnStatus::declined, TerminalDeclineReason::other);
      lost = true;
      break;
  }
  const std::weak_ptr<bool> alive = alive_;
  const bool written = co_await record(recorded, std::nullopt);
  // The destructor has already finished the sale if the terminal went away during the write.
  if (!alive.lock()) co_return;
  // The host may hold nothing of a sale whose record failed: the caller
  // cannot be told it was approved or declined.
  finish(*sale, lost || !written ? lostAnswer(*sale) : recorded);
}

QCoro::Task<TerminalResult> SimulatorTerminal::queryStatus(QString ref)
{
  const std::weak_ptr<bool> alive = alive_;
  co_await Clock::sleep(600);
  TerminalResult r;
  r.ref = ref;
  r.timestamp = Clock::now();
  if (!alive.lock()) co_return r;
  r.terminalId = terminalId();
  // Checked before the journal, since a sale still running has no entry yet and would otherwise be
  // reported as not found, as if it had never been charged.
  if (inFlight_ && !inFlight_->finished && inFlight_->ref == ref) co_return r;
  if (const std::optional<HostJson> stored = journalEntry(ref)) co_return TerminalResult::fromJson(*stored);
  // Neither running nor journaled: the host knows no such reference, which is a definite answer
  // and not an unknown one.
  r.status = TerminalTxnStatus::declined;
  r.declineReason = TerminalDeclineReason::notFound;
  r.raw["provider"] = "simulator";
  r.raw["response_code"] = "25";
  co_return r;
}

// Returns false when there is nothing to cancel. The cancel is journaled under the sale's own
// reference, so a later query or repeated request for it reads cancelled.
QCoro::Task<bool> SimulatorTerminal::cancelPending()
{
  if (!inFlight_ || inFlight_->finished || inFlight_->ref.isEmpty()) co_return false;
  const std::shared_ptr<Sale> sale = inFlight_;
  TerminalResult cancelled;
  cancelled.status = TerminalTxnStatus::cancelled;
  cancelled.ref = sale->ref;
  cancelled.terminalId = terminalId();
  cancelled.timestamp = Clock::now();
  cancelled.raw = simulatedRaw();
  const bool written = co_await record(cancelled, std::nullopt);
  // Thrown before finish(), so a failed write does not tell the waiting caller that the sale was
  // cancelled.
  if (!written) throw TerminalJournalError();
  finish(*sale, cancelled);
  co_return true;
}

QCoro::Task<TerminalResult> SimulatorTerminal::voidSale(QString originalRef, QString ref)
{
  // No amount is passed, because a void covers the whole charge found in the journal.
  co_return co_await reverse(TerminalTxnType::voidSale, std::move(originalRef), std::move(ref), std::nullopt);
}

QCoro::Task<TerminalResult> SimulatorTerminal::refund(QString originalRef, QString ref, Decimal amount)
{
  co_return co_await reverse(TerminalTxnType::refund, std::move(originalRef), std::move(ref), amount);
}

// Shared path of voids and refunds. A repeated reference gets its first answer back, refusals
// included, so a new attempt after a refusal needs a new reference.
QCoro::Task<TerminalResult> SimulatorTerminal::reverse(TerminalTxnType type, QString originalRef, QString ref,
                                                       std::optional<Decimal> amount)
{
  if (const std::optional<HostJson> stored = journalEntry(ref)) co_return TerminalResult::fromJson(*stored);
  const std::weak_ptr<bool> alive = alive_;
  co_await Clock::sleep(qint64(config_.simDelaySeconds) * 1000);
  if (!alive.lock()) {
    TerminalResult gone;
    gone.type = type;
    gone.ref = ref;
    gone.timestamp = Clock::now();
    co_return gone;
  }
  // Read after the delay, so reversals recorded during the wait are counted.
  const std::optional<HostJson> sale = approvedSale(originalRef);
  const Decimal already = reversed(originalRef);
  const Decimal charged = sale ? TerminalResult::fromJson(*sale).amount : Decimal();
  bool approved = false;
  Decimal answered;
  if (type == TerminalTxnType::voidSale) {
    // A void needs an untouched sale: after any approved refund, or an earlier void, it is
    // declined as not allowed.
    approved = sale && already <= Decimal();
    answered = charged;
  } else {
    answered = amount.value_or(Decimal());
    // Partial refunds may add up to the charge plus the tolerance. For 100 charged and 30
    // refunded, another 70 passes because 30 + 70 is within 100.
    approved = sale && answered > Decimal() && already + answered <= charged + terminalAmountTolerance();
  }
  std::optional<TerminalDeclineReason> reason;
  if (!approved) reason = sale ? TerminalDeclineReason::notAllowed : TerminalDeclineReason::notFound;
  std::optional<DemoCard> card;
  if (sale) card = DemoCard{hostText(*sale, "scheme"), hostText(*sale, "last4")};
  const QString currency = sale ? hostText(*sale, "currency") : QString();
  TerminalResult answer = result(approved ? TerminalTxnStatus::approved : TerminalTxnStatus::declined, currency, reason,
                                 ref, answered, card, type);
  // Refusals are recorded too, and original_ref links the entry to its sale for reversed() and the
  // batch.
  const bool written = co_await record(answer, originalRef);
  if (!written) throw TerminalJournalError();
  co_return answer;
}

QCoro::Task<SettlementReport> SimulatorTerminal::settlementReport(QDateTime from, QDateTime to, QString terminalId)
{
  const std::weak_ptr<bool> alive = alive_;
  // Fails by exception, so a silent terminal cannot be mistaken for an empty batch.
  if (config_.simOutcome == SimOutcome::timeout) {
    co_await Clock::sleep(2 * qint64(config_.simDelaySeconds) * 1000);
    throw TerminalNoAnswerError();
  }
  co_await Clock::sleep(800);
  SettlementReport report;
  if (!alive.lock()) co_return report;
  const auto optionalText = [](const HostJson& entry, std::string_view key) {
    return coerceString(jsonField(entry, key));
  };
  for (const HostJson& entry : journal()) {
    // Voids and refunds pass this test as well and appear as entries of their own, not netted
    // against their sale.
    if (hostText(entry, "status") != u"approved" || hostText(entry, "terminal_id") != terminalId) continue;
    const QDateTime at = QDateTime::fromString(hostText(entry, "timestamp"), Qt::ISODateWithMs);
    // Both ends of the period are included, and an entry whose time cannot be parsed is left out.
    if (!at.isValid() || at < from || at > to) continue;
    SettlementEntry e;
    e.type = terminalTypeFrom(optionalText(entry, "type"));
    e.amount = TerminalResult::fromJson(entry).amount;
    e.timestamp = at.toLocalTime();
    e.ref = optionalText(entry, "ref");
    e.originalRef = optionalText(entry, "original_ref");
    e.rrn = optionalText(entry, "rrn");
    e.authCode = optionalText(entry, "auth_code");
    e.last4 = optionalText(entry, "last4");
    e.scheme = optionalText(entry, "scheme");
    report.entries.push_back(std::move(e));
  }
  // The journal is ordered by when entries were written; the stable sort keeps that order for
  // equal times.
  std::stable_sort(report.entries.begin(), report.entries.end(),
                   [](const SettlementEntry& a, const SettlementEntry& b) { return a.timestamp < b.timestamp; });
  co_return report;
}

}  // namespace vel
