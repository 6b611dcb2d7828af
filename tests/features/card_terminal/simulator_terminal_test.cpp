// The simulated terminal on the fake clock, its draws scripted or seeded:
// each outcome answers after its own delay and leaves at its host what
// really happened, so a lost answer is found again by a status query; a
// cancel in the delay wins over the late timer; a reference answered before
// is answered the same without a new charge; one sale at a time; a sale is
// voided once and refunded only up to what is left; the host journal keeps
// its last 3000 answers and skips what it cannot read; the batch holds the
// terminal's approvals of the window. Then the registry that hands the
// store's terminal out.
#include "features/card_terminal/simulator_terminal.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <deque>

#include "app_root/modules/card_terminal_module.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "fake_payment_terminal.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using SimJson = nlohmann::ordered_json;

// The values queued first (each taken modulo the bound asked), then a
// seeded generator's.
class ScriptedSimRandom final : public SimRandom {
 public:
  // A queued value is consumed even when it is too big for the bound: 7 asked below 5 gives 2.
  // Once the queue is empty the generator takes over, so a test scripts only the first draws it
  // cares about.
  quint32 below(quint32 bound) override
  {
    if (next.empty()) return seeded_.bounded(bound);
    const quint32 v = next.front();
    next.pop_front();
    return v % bound;
  }
  std::deque<quint32> next;

 private:
  // The fixed seed gives the same numbers on each run, so a failure can be repeated.
  QRandomGenerator seeded_{20261216};
};

// The terminal's answers wait on the fake clock, so a call has to be started, the clock moved and
// the call then finished; the helpers below do this in that order. The journal lives in prefs, not
// in the terminal, so a test can make a new terminal with another outcome and still find the
// earlier sales at the host.
class SimulatorTerminalTest : public ::testing::Test {
 protected:
  // Replaces the terminal but keeps the journal and the queue of draws. Without a store of its own
  // it uses the fixture's prefs. The default delay of 3 s is what the 3000 ms in the helpers below
  // rests on.
  void make(SimOutcome outcome, int delaySeconds = 3, CacheHelper* store = nullptr)
  {
    terminal = std::make_unique<SimulatorTerminal>(
        store ? *store : prefs, random,
        TerminalConfig{}.copyWith(TerminalMode::simulator, outcome, delaySeconds, QStringLiteral("SIM-T1")));
  }
  // Starts a sale; it has not answered a moment before `ms`, and has at `ms`.
  vtest::StartedPtr<TerminalResult> saleAnsweredAfter(qint64 ms, const char* ref, Decimal amount = Decimal(25))
  {
    const QString r = QString::fromLatin1(ref);
    auto sale = vtest::start([this, r, amount] { return terminal->startSale(amount, QStringLiteral("SAR"), r); });
    // Two steps pin the delay exactly: for 3000 the clock first moves 2999 ms, when no answer may
    // be there, and then the last one.
    clock.advance(ms - 1);
    // An answer that came too early has to get its chance to arrive, or the check below would
    // prove nothing.
    vtest::drainEvents();
    EXPECT_FALSE(sale->done) << ref << " answered before " << ms << " ms";
    clock.advance(1);
    EXPECT_TRUE(vtest::finish(sale)) << ref;
    return sale;
  }
  // A call that waits `ms` of the clock first, run to its end.
  template <class F>
  auto after(qint64 ms, F call)
  {
    // The call must be waiting before the clock moves; time that passed earlier would not count
    // for it.
    auto started = vtest::start(std::move(call));
    clock.advance(ms);
    EXPECT_TRUE(vtest::finish(started));
    // An error of the call is passed on to the test. Reading the value without this would read one
    // that was never set.
    if (started->error) std::rethrow_exception(started->error);
    return *started->value;
  }
  // Leaves the terminal set to approve for the calls that follow. If the sale has no value, a
  // blank result is returned, so the test goes on to fail in its checks instead of reading a
  // missing value.
  TerminalResult approvedSale(const char* ref, Decimal amount)
  {
    make(SimOutcome::approve);
    auto sale = saleAnsweredAfter(3000, ref, amount);
    return sale->value.value_or(TerminalResult{});
  }
  // A void waits the configured delay, like a sale. The amount is not passed, because a void takes
  // the whole sale.
  TerminalResult voidOf(const char* original, const char* ref)
  {
    const QString o = QString::fromLatin1(original), r = QString::fromLatin1(ref);
    return after(3000, [this, o, r] { return terminal->voidSale(o, r); });
  }
  // The amount comes as text, so values such as 100.0004 are exact.
  TerminalResult refundOf(const char* original, const char* ref, const char* amount)
  {
    const QString o = QString::fromLatin1(original), r = QString::fromLatin1(ref);
    const Decimal a = *Decimal::parse(amount);
    return after(3000, [this, o, r, a] { return terminal->refund(o, r, a); });
  }
  // A query takes 600 ms of the clock, and a sale in flight moves on by the same 600 ms. Tests
  // that mix the two must count it.
  TerminalResult statusOf(const char* ref)
  {
    const QString r = QString::fromLatin1(ref);
    return after(600, [this, r] { return terminal->queryStatus(r); });
  }
  // Returns a list and not one entry, so a reference recorded twice is noticed. An entry without a
  // ref simply does not match.
  std::vector<SimJson> entriesFor(const char* ref)
  {
    std::vector<SimJson> out;
    for (const SimJson& e : terminal->journal())
      if (e.value("ref", "") == ref) out.push_back(e);
    return out;
  }

  // Declared first, so the fake time is in place before the terminal is made and lasts until after
  // it is gone.
  FakeClock clock;
  vtest::MemoryPrefs prefs;
  std::shared_ptr<ScriptedSimRandom> random = std::make_shared<ScriptedSimRandom>();
  std::unique_ptr<SimulatorTerminal> terminal;
};

// The scheme and the digits must belong together: Visa with 4444 is no match. A result without a
// card matches none of the pairs.
bool isDemoCard(const TerminalResult& r)
{
  const std::pair<QString, QString> card{r.scheme.value_or(QString()), r.last4.value_or(QString())};
  for (const auto& known : {std::pair{QStringLiteral("Visa"), QStringLiteral("4242")},
                            std::pair{QStringLiteral("Mastercard"), QStringLiteral("4444")},
                            std::pair{QStringLiteral("Meeza"), QStringLiteral("5078")},
                            std::pair{QStringLiteral("Visa"), QStringLiteral("1881")},
                            std::pair{QStringLiteral("Mastercard"), QStringLiteral("0005")}})
    if (card == known) return true;
  return false;
}

TEST_F(SimulatorTerminalTest, EachOutcomeAnswersAfterItsDelayAndTheHostKeepsWhatHappened)
{
  const struct {
    const char* what;
    SimOutcome outcome;
    std::deque<quint32> draws;  // the demo card, then a network drop's coin
    // With the delay of 3 s a timeout takes twice as long, 6000 ms, and a network drop answers
    // early, after 1800 ms. The other outcomes take the delay itself.
    qint64 afterMs;
    TerminalTxnStatus returned;
    // Differs from what the till is told in the timeout and in both network drops: the till hears
    // unknown while the host has approved or declined the sale.
    TerminalTxnStatus atHost;
    std::optional<TerminalDeclineReason> reason;
    const char* code;
  } cases[] = {
      {"approve", SimOutcome::approve, {2}, 3000, TerminalTxnStatus::approved, TerminalTxnStatus::approved,
       std::nullopt, "00"},
      {"insufficient funds", SimOutcome::insufficientFunds, {0}, 3000, TerminalTxnStatus::declined,
       TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds, "51"},
      {"card blocked", SimOutcome::cardBlocked, {1}, 3000, TerminalTxnStatus::declined, TerminalTxnStatus::declined,
       TerminalDeclineReason::cardBlocked, "62"},
      {"timeout", SimOutcome::timeout, {3}, 6000, TerminalTxnStatus::unknown, TerminalTxnStatus::approved,
       std::nullopt, "00"},
      {"cancelled by the customer", SimOutcome::cancelledByCustomer, {4}, 3000, TerminalTxnStatus::cancelled,
       TerminalTxnStatus::cancelled, std::nullopt, ""},
      {"network drop, charged", SimOutcome::networkDrop, {0, 0}, 1800, TerminalTxnStatus::unknown,
       TerminalTxnStatus::approved, std::nullopt, "00"},
      {"network drop, refused", SimOutcome::networkDrop, {0, 1}, 1800, TerminalTxnStatus::unknown,
       TerminalTxnStatus::declined, TerminalDeclineReason::other, "05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases use one reference. Without clearing the journal the second case would be given the
    // first one's answer again.
    prefs.removeData(SimulatorTerminal::kJournalKey).waitForFinished();
    // A network drop takes a second draw after the card: 0 means the host charged the card, 1 that
    // it refused.
    random->next = c.draws;
    make(c.outcome);
    auto sale = saleAnsweredAfter(c.afterMs, "cart-1-1");
    ASSERT_TRUE(sale->value);
    const TerminalResult& r = *sale->value;
    EXPECT_EQ(r.status, c.returned);
    EXPECT_EQ(r.type, TerminalTxnType::sale);
    EXPECT_EQ(r.ref, QStringLiteral("cart-1-1"));
    EXPECT_EQ(r.terminalId, QStringLiteral("SIM-T1"));
    EXPECT_EQ(r.amount, Decimal(25));
    EXPECT_EQ(r.currency, QStringLiteral("SAR"));
    // The time is that of the answer, not of the start; the clock has stood still since the answer
    // came.
    EXPECT_EQ(r.timestamp, Clock::now());
    const std::vector<SimJson> kept = entriesFor("cart-1-1");
    ASSERT_EQ(kept.size(), 1u) << "one object per reference";
    // The journal's entry is read back as a result, so the host's version can be compared with the
    // till's member by member.
    const TerminalResult host = TerminalResult::fromJson(kept[0]);
    EXPECT_EQ(host.status, c.atHost);
    EXPECT_EQ(host.declineReason, c.reason);
    EXPECT_EQ(host.raw, SimJson({{"provider", "simulator"}, {"simulated", true}, {"response_code", c.code}}));
    EXPECT_TRUE(isDemoCard(host)) << "every answer at the host names its card";
    // A lost answer must not hint at what happened: it has no response code, card, reference
    // number or reason. The status query then returns the host's full result.
    if (c.returned == TerminalTxnStatus::unknown) {
      EXPECT_EQ(r.raw, SimJson({{"provider", "simulator"}, {"simulated", true}})) << "a lost answer";
      EXPECT_FALSE(r.rrn || r.authCode || r.last4 || r.declineReason);
      EXPECT_EQ(statusOf("cart-1-1"), host) << "found again at the host";
    } else {
      EXPECT_EQ(r, host);
    }
    if (host.status == TerminalTxnStatus::approved) {
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{12}$")).match(host.rrn.value_or(QString())).hasMatch());
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-HJ-NP-Z0-9]{6}$")).match(host.authCode.value_or(QString())).hasMatch())
          << host.authCode.value_or(QString()).toStdString();
    } else {
      // A reference number and an auth code exist only for an approval, also in what the host
      // keeps.
      EXPECT_FALSE(host.rrn || host.authCode);
    }
  }
}

TEST_F(SimulatorTerminalTest, ARandomOutcomeFollowsItsShares)
{
  // Each pair of rows is the first and the last draw of a share. Out of 100 draws, 0 to 54
  // approve, 55 to 64 lack funds, 65 to 69 are blocked, 70 to 79 time out, 80 to 89 are cancelled
  // and 90 to 99 drop the network: 55 + 10 + 5 + 10 + 10 + 10.
  const struct {
    quint32 draw;
    qint64 afterMs;
    TerminalTxnStatus returned;
    std::optional<TerminalDeclineReason> reason;
  } cases[] = {
      {0, 3000, TerminalTxnStatus::approved, std::nullopt},
      {54, 3000, TerminalTxnStatus::approved, std::nullopt},
      {55, 3000, TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds},
      {64, 3000, TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds},
      {65, 3000, TerminalTxnStatus::declined, TerminalDeclineReason::cardBlocked},
      {69, 3000, TerminalTxnStatus::declined, TerminalDeclineReason::cardBlocked},
      {70, 6000, TerminalTxnStatus::unknown, std::nullopt},
      {79, 6000, TerminalTxnStatus::unknown, std::nullopt},
      {80, 3000, TerminalTxnStatus::cancelled, std::nullopt},
      {89, 3000, TerminalTxnStatus::cancelled, std::nullopt},
      {90, 1800, TerminalTxnStatus::unknown, std::nullopt},
      {99, 1800, TerminalTxnStatus::unknown, std::nullopt},
  };
  make(SimOutcome::random);
  int n = 0;
  for (const auto& c : cases) {
    // Only the draw that picks the outcome is scripted, and it is asked for first. The card, and a
    // network drop's coin, come from the seeded generator.
    random->next = {c.draw};
    // The terminal and its journal stay the same through the loop, so each case needs a new
    // reference to be a new sale.
    const QByteArray ref = "r-" + QByteArray::number(++n);
    auto sale = saleAnsweredAfter(c.afterMs, ref.constData());
    ASSERT_TRUE(sale->value) << c.draw;
    EXPECT_EQ(sale->value->status, c.returned) << c.draw;
    EXPECT_EQ(sale->value->declineReason, c.reason) << c.draw;
  }
}

TEST_F(SimulatorTerminalTest, ACancelInTheDelayWinsOverTheLateTimer)
{
  make(SimOutcome::approve);
  EXPECT_FALSE(vtest::resultOf([&] { return terminal->cancelPending(); })) << "nothing in flight";
  auto sale = vtest::start([&] { return terminal->startSale(Decimal(40), QStringLiteral("SAR"), QStringLiteral("c-1")); });
  // One second into a delay of three, so the sale is still waiting when it is cancelled.
  clock.advance(1000);
  EXPECT_TRUE(vtest::resultOf([&] { return terminal->cancelPending(); }));
  ASSERT_TRUE(vtest::finish(sale));
  ASSERT_TRUE(sale->value);
  EXPECT_EQ(sale->value->status, TerminalTxnStatus::cancelled);
  // No card was read and nothing was charged, so the answer has a zero amount, no currency and no
  // card.
  EXPECT_EQ(sale->value->amount, Decimal());
  EXPECT_TRUE(sale->value->currency.isEmpty());
  EXPECT_FALSE(sale->value->last4);
  // Moves the clock to 6 s, well past the 3 s at which the sale would have been approved, so its
  // timer has had its chance to act.
  clock.advance(5000);
  vtest::drainEvents();
  ASSERT_EQ(entriesFor("c-1").size(), 1u);
  EXPECT_EQ(entriesFor("c-1")[0].value("status", ""), "cancelled") << "the timer records nothing";
  // The cancel is stored at the host, so a later query gives the same answer as the sale did.
  EXPECT_EQ(statusOf("c-1").status, TerminalTxnStatus::cancelled);
  EXPECT_FALSE(vtest::resultOf([&] { return terminal->cancelPending(); })) << "the next sale may start";
}

TEST_F(SimulatorTerminalTest, OneSaleAtATimeAndNoneOfNothing)
{
  make(SimOutcome::approve);
  auto first = vtest::start([&] { return terminal->startSale(Decimal(10), QStringLiteral("SAR"), QStringLiteral("a-1")); });
  // The clock has not moved, so the refusal comes at once and does not wait for the first sale to
  // end.
  const TerminalResult second =
      vtest::resultOf([&] { return terminal->startSale(Decimal(10), QStringLiteral("SAR"), QStringLiteral("a-2")); });
  EXPECT_EQ(second.status, TerminalTxnStatus::declined);
  EXPECT_EQ(second.declineReason, TerminalDeclineReason::notAllowed);
  EXPECT_EQ(second.raw.value("response_code", ""), "57");
  // A sale in flight is reported as unknown, not as not found: its outcome is still open.
  EXPECT_EQ(statusOf("a-1").status, TerminalTxnStatus::unknown) << "still in flight";
  // The status query above has already used 600 ms, so 2400 more complete the first sale's 3000.
  clock.advance(2400);
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_EQ(first->value->status, TerminalTxnStatus::approved) << "the first sale ran on";
  EXPECT_TRUE(entriesFor("a-2").empty()) << "a refusal is not recorded";
  // The refused reference left nothing at the host, so it can't be mistaken for a sale that was
  // declined there.
  EXPECT_EQ(statusOf("a-2").declineReason, TerminalDeclineReason::notFound);
  // A zero amount is refused at once too, although no other sale is running by now.
  const TerminalResult none =
      vtest::resultOf([&] { return terminal->startSale(Decimal(), QStringLiteral("SAR"), QStringLiteral("a-3")); });
  EXPECT_EQ(none.declineReason, TerminalDeclineReason::notAllowed);
}

TEST_F(SimulatorTerminalTest, AReferenceAnsweredBeforeIsAnsweredTheSameAtOnce)
{
  random->next = {1};
  make(SimOutcome::cardBlocked);
  const TerminalResult declined = *saleAnsweredAfter(3000, "cart-9-1")->value;
  // The new terminal would approve any new sale, so the decline repeated below can only come from
  // the journal.
  make(SimOutcome::approve);
  // The clock stands still during this call: a known reference is answered without the delay.
  const TerminalResult again =
      vtest::resultOf([&] { return terminal->startSale(Decimal(25), QStringLiteral("SAR"), QStringLiteral("cart-9-1")); });
  EXPECT_EQ(again, declined) << "no second charge, even after a decline";
  const TerminalResult approved = *saleAnsweredAfter(3000, "cart-9-2")->value;
  const TerminalResult replay =
      vtest::resultOf([&] { return terminal->startSale(Decimal(25), QStringLiteral("SAR"), QStringLiteral("cart-9-2")); });
  // A second charge would have drawn a reference number of its own; the same one shows that the
  // stored answer was given.
  EXPECT_EQ(replay.rrn, approved.rrn);
  // Four calls, two references, two entries: a repeated answer adds nothing to the journal.
  EXPECT_EQ(terminal->journal().size(), 2u);
}

TEST_F(SimulatorTerminalTest, ASaleIsVoidedOnceAndRefundedUpToWhatIsLeft)
{
  const TerminalResult sale = approvedSale("s-1", Decimal(100));
  // Each void and refund has a reference of its own and its own entry in the journal. The amount,
  // currency and card are taken over from the sale.
  const TerminalResult voided = voidOf("s-1", "s-1-void-1");
  EXPECT_EQ(voided.status, TerminalTxnStatus::approved);
  EXPECT_EQ(voided.type, TerminalTxnType::voidSale);
  EXPECT_EQ(voided.amount, Decimal(100));
  EXPECT_EQ(voided.currency, QStringLiteral("SAR"));
  EXPECT_EQ(voided.last4, sale.last4);
  EXPECT_TRUE(voided.rrn);
  EXPECT_EQ(entriesFor("s-1-void-1")[0].value("original_ref", ""), "s-1");
  // Called without moving the clock. The same reference gets the first answer back, where a new
  // reference for the same sale is refused below.
  EXPECT_EQ(vtest::resultOf([&] { return terminal->voidSale(QStringLiteral("s-1"), QStringLiteral("s-1-void-1")); }),
            voided)
      << "asked again: answered at once";
  const TerminalResult twice = voidOf("s-1", "s-1-void-2");
  EXPECT_EQ(twice.status, TerminalTxnStatus::declined);
  EXPECT_EQ(twice.declineReason, TerminalDeclineReason::notAllowed);
  // A void takes back the whole sale, so not even 1 is left to refund.
  EXPECT_EQ(refundOf("s-1", "s-1-refund-1", "1").declineReason, TerminalDeclineReason::notAllowed) << "after a void";
  // With no sale to take them from, the answer has a zero amount and no card.
  const TerminalResult unknown = voidOf("nope", "nope-void-1");
  EXPECT_EQ(unknown.declineReason, TerminalDeclineReason::notFound);
  EXPECT_EQ(unknown.amount, Decimal());
  EXPECT_FALSE(unknown.last4);

  approvedSale("s-2", Decimal(100));
  // The refunds add up: 60 and 40 use up the 100, so even 0.01 more is refused. A refund of 0 is
  // refused as well.
  const struct {
    const char* ref;
    const char* amount;
    TerminalTxnStatus status;
  } refunds[] = {
      {"s-2-refund-1", "60", TerminalTxnStatus::approved},
      {"s-2-refund-2", "40", TerminalTxnStatus::approved},
      {"s-2-refund-3", "0.01", TerminalTxnStatus::declined},
      {"s-2-refund-4", "0", TerminalTxnStatus::declined},
  };
  for (const auto& r : refunds) {
    const TerminalResult answer = refundOf("s-2", r.ref, r.amount);
    EXPECT_EQ(answer.status, r.status) << r.ref;
    EXPECT_EQ(answer.type, TerminalTxnType::refund) << r.ref;
    // The answer names the amount asked for, also when it was refused.
    EXPECT_EQ(answer.amount, *Decimal::parse(r.amount)) << r.ref;
  }
  EXPECT_EQ(voidOf("s-2", "s-2-void-1").declineReason, TerminalDeclineReason::notAllowed) << "refunded already";

  approvedSale("s-3", Decimal(100));
  // A refund 0.0004 above the sale still passes, while 0.01 too much was refused above.
  EXPECT_EQ(refundOf("s-3", "s-3-refund-1", "100.0004").status, TerminalTxnStatus::approved) << "within the tolerance";
}

TEST_F(SimulatorTerminalTest, TheJournalKeepsItsLast3000AndSkipsWhatItCannotRead)
{
  // Three members that are not entries, followed by 3000 good ones. The unreadable ones are
  // skipped and do not count towards the limit, so all 3000 good ones are read.
  SimJson list = SimJson::array({1, "not an object", nullptr});
  for (int i = 0; i < SimulatorTerminal::kJournalLimit; ++i)
    list.push_back({{"status", "approved"}, {"type", "sale"}, {"ref", "j-" + std::to_string(i)}, {"amount", 5}});
  prefs.putString(SimulatorTerminal::kJournalKey, QString::fromStdString(list.dump())).waitForFinished();
  make(SimOutcome::approve);
  ASSERT_EQ(terminal->journal().size(), std::size_t(SimulatorTerminal::kJournalLimit));
  EXPECT_EQ(statusOf("j-7").status, TerminalTxnStatus::approved);
  // The void is entry 3001, so the oldest, j-0, makes room for it and the journal then starts at
  // j-1.
  voidOf("j-12", "j-12-void-1");
  const std::vector<SimJson> kept = terminal->journal();
  ASSERT_EQ(kept.size(), std::size_t(SimulatorTerminal::kJournalLimit));
  EXPECT_EQ(kept.front().value("ref", ""), "j-1") << "the oldest went";
  EXPECT_EQ(kept.back().value("ref", ""), "j-12-void-1");

  // The terminal is the one made above: the journal is read from the store at each call, so the
  // change shows without a new terminal.
  prefs.putString(SimulatorTerminal::kJournalKey, QStringLiteral("{\"ref\": \"x\"}")).waitForFinished();
  EXPECT_TRUE(terminal->journal().empty()) << "not a list";
  prefs.putString(SimulatorTerminal::kJournalKey, QStringLiteral("[{broken")).waitForFinished();
  EXPECT_TRUE(terminal->journal().empty());
}

TEST_F(SimulatorTerminalTest, TheBatchHoldsThisTerminalsApprovalsOfTheWindow)
{
  // The window starts before the first sale. The answers then follow at 3 s for b-1, 6 s for b-2,
  // 9 s for b-3 and 12 s for the refund.
  const QDateTime opened = Clock::now();
  approvedSale("b-1", Decimal(30));
  make(SimOutcome::insufficientFunds);
  saleAnsweredAfter(3000, "b-2");
  make(SimOutcome::approve);
  const TerminalResult last = *saleAnsweredAfter(3000, "b-3", Decimal(20))->value;
  refundOf("b-1", "b-1-refund-1", "5");
  const auto batch = [&](QDateTime from, QDateTime to, QString id) {
    // A batch takes 800 ms to arrive. The window's end is fixed before that wait, when the caller
    // passes it.
    return after(800, [this, from, to, id] { return terminal->settlementReport(from, to, id); });
  };
  // Ends exactly at 9 s, the time of b-3: the end belongs to the window, and the refund at 12 s
  // falls outside it.
  const SettlementReport report = batch(opened, last.timestamp, QStringLiteral("SIM-T1"));
  ASSERT_EQ(report.entries.size(), 2u) << "the decline is left out, the refund is after the window";
  EXPECT_EQ(report.entries[0].ref, QStringLiteral("b-1"));
  EXPECT_EQ(report.entries[0].amount, Decimal(30));
  EXPECT_EQ(report.entries[1].ref, QStringLiteral("b-3")) << "a sale at the window's very end is in it";
  EXPECT_EQ(report.entries[1].timestamp, last.timestamp);
  // Now reaches past the refund, which is listed as an entry of its own beside its sale and names
  // it; b-1 keeps its 30.
  const SettlementReport whole = batch(opened, Clock::now(), QStringLiteral("SIM-T1"));
  ASSERT_EQ(whole.entries.size(), 3u);
  EXPECT_EQ(whole.entries[2].type, TerminalTxnType::refund);
  EXPECT_EQ(whole.entries[2].originalRef, QStringLiteral("b-1"));
  // Another terminal's id gives an empty batch, not an error.
  EXPECT_TRUE(batch(opened, Clock::now(), QStringLiteral("SIM-OTHER")).entries.empty());
}

// Set to time out, the terminal answers no batch either: the request fails
// once the timeout has passed; set to answer, it gives its batch again.
TEST_F(SimulatorTerminalTest, ATerminalSetToTimeOutAnswersNoBatch)
{
  const QDateTime opened = Clock::now();
  approvedSale("n-1", Decimal(30));
  // A delay of 2 s makes the timeout 4 s, hence the 3999 and 1 ms below. The approved sale n-1 is
  // still in the journal.
  make(SimOutcome::timeout, 2);
  auto batch = vtest::start([this, opened] {
    return terminal->settlementReport(opened, Clock::now(), QStringLiteral("SIM-T1"));
  });
  clock.advance(3999);
  vtest::drainEvents();
  EXPECT_FALSE(batch->done) << "no answer before the timeout";
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(batch));
  // The request ends in an error and not in an empty report, so the caller can tell it from a
  // window without payments.
  EXPECT_TRUE(batch->error != nullptr) << "no batch";
  // The journal was not touched by the failed request: the new terminal finds n-1 in it.
  make(SimOutcome::approve);
  const SettlementReport report =
      after(800, [this, opened] { return terminal->settlementReport(opened, Clock::now(), QStringLiteral("SIM-T1")); });
  ASSERT_EQ(report.entries.size(), 1u);
  EXPECT_EQ(report.entries[0].ref, QStringLiteral("n-1"));
}

TEST_F(SimulatorTerminalTest, AJournalThatCannotBeWrittenLeavesTheSaleUnknownAndRefusesAReversal)
{
  QTemporaryDir dir;
  // A plain file stands where the path below needs a folder, so the database can't be opened on
  // any platform.
  QFile blocker(dir.filePath(QStringLiteral("not-a-dir")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  CacheHelper broken;
  EXPECT_FALSE(vtest::futureResult(broken.init(dir.filePath(QStringLiteral("not-a-dir/prefs.sqlite")))));
  // The terminal gets the store whose opening failed, so none of its journal writes can succeed.
  make(SimOutcome::approve, 3, &broken);
  auto sale = saleAnsweredAfter(3000, "w-1");
  // The outcome is set to approve, but an approval the host has no record of could never be found
  // again by a query, so the till is told unknown.
  EXPECT_EQ(sale->value->status, TerminalTxnStatus::unknown) << "the host may hold nothing of it";
  // Started by hand and not through the helper, which would pass the error on; here the error is
  // what is checked.
  auto reversal = vtest::start([&] { return terminal->voidSale(QStringLiteral("w-1"), QStringLiteral("w-1-void-1")); });
  clock.advance(3000);
  ASSERT_TRUE(vtest::finish(reversal));
  EXPECT_TRUE(reversal->threw<TerminalJournalError>());
}

TEST(TerminalRegistry, TheStoresModeChoosesTheTerminalAndEarlierPaymentsFindTheirs)
{
  vtest::MemoryPrefs prefs;
  TerminalSettings settings(prefs);
  // The last argument is the platform's own terminal; this registry has none.
  TerminalRegistry none(settings, prefs, std::make_shared<ScriptedSimRandom>(), nullptr);
  EXPECT_EQ(none.current(), nullptr) << "nothing stored: off";
  // The simulator is handed out by name even while the store's mode is off, so payments made with
  // it earlier can still be queried or reversed.
  const std::shared_ptr<PaymentTerminal> simulator = none.forProvider(QStringLiteral("simulator"));
  ASSERT_TRUE(simulator);
  EXPECT_EQ(simulator->provider(), QStringLiteral("simulator"));
  // Provider names are matched with their case.
  EXPECT_EQ(none.forProvider(QStringLiteral("Simulator")), nullptr);

  // No terminal id is given, yet the terminal reports SIM-000000 below.
  const TerminalConfig on = TerminalConfig{}.copyWith(TerminalMode::simulator, SimOutcome::timeout, 5);
  ASSERT_TRUE(vtest::resultOf([&] { return settings.save(on); }));
  EXPECT_EQ(none.current(), simulator) << "one simulated terminal for the till";
  EXPECT_EQ(simulator->terminalId(), QStringLiteral("SIM-000000"));
  // Read through the pointer taken while the mode was off: the same object now has the new
  // settings. The cast holds because its provider was checked to be the simulator.
  EXPECT_EQ(static_cast<SimulatorTerminal&>(*simulator).config().simOutcome, SimOutcome::timeout)
      << "handed the settings of now";

  auto platform = std::make_shared<vtest::FakePaymentTerminal>();
  TerminalRegistry withDriver(settings, prefs, std::make_shared<ScriptedSimRandom>(), platform);
  // A platform terminal is present here, but the stored simulator mode goes before it.
  EXPECT_NE(withDriver.current(), platform) << "the store chose the simulator";
  ASSERT_TRUE(vtest::resultOf([&] { return settings.save(settings.config().copyWith(TerminalMode::off)); }));
  // Off only turns the simulator off. With a platform terminal at hand that one is current; the
  // registry without one gave null.
  EXPECT_EQ(withDriver.current(), platform);
  EXPECT_EQ(withDriver.forProvider(QStringLiteral("fake")), platform);
  // A name that belongs to neither terminal gives null and not the current terminal, so a payment
  // is never looked up at the wrong one.
  EXPECT_EQ(withDriver.forProvider(QStringLiteral("other")), nullptr);
}

}  // namespace
}  // namespace vel
