// Card reconciliation: the till's lines (a sale per approved charge that
// paid an order or went back, a line per reversal that went through, partial
// refunds too), the terminal's lines, the two passes of pairing and the
// rows' order, the nets to three decimals, the red rule, building against a
// terminal that fails or answers badly, and keeping the last 60.
#include "features/card_terminal/card_reconciliation.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <stdexcept>

#include "core/helpers/cache_helper.h"
#include "features/card_terminal/card_payment_controller.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using RcJson = nlohmann::ordered_json;

// The start of the window in these tests. Other times are given as seconds after it, so gaps and
// bounds can be read straight off the numbers.
const QDateTime kRcT0(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// Builds one line for pairing. The amount comes as text so that values such as 20.0004 stay exact
// decimals and do not pass through a double, which matters for cases close to the bound. The text
// must be a valid number, as the parsed value is used unchecked.
ReconLine rcLine(const char* amount, qint64 atSeconds, std::optional<QString> rrn = std::nullopt,
                 TerminalTxnType type = TerminalTxnType::sale)
{
  ReconLine l;
  l.type = type;
  l.amount = *Decimal::parse(amount);
  l.timestamp = kRcT0.addSecs(atSeconds);
  l.rrn = std::move(rrn);
  return l;
}

// A terminal whose batch the test sets, or that throws for it.
class RcTerminal final : public PaymentTerminal {
 public:
  QString provider() override { return QStringLiteral("simulator"); }
  QString terminalId() override { return QStringLiteral("SIM-000001"); }
  QCoro::Task<TerminalResult> startSale(Decimal, QString, QString) override { co_return TerminalResult{}; }
  QCoro::Task<TerminalResult> queryStatus(QString) override { co_return TerminalResult{}; }
  QCoro::Task<bool> cancelPending() override { co_return false; }
  QCoro::Task<TerminalResult> voidSale(QString, QString) override { co_return TerminalResult{}; }
  QCoro::Task<TerminalResult> refund(QString, QString, Decimal) override { co_return TerminalResult{}; }
  // Ignores the window it is asked for, so a test decides alone what the batch holds. A failure is
  // stored in the returned task and comes out where the caller awaits it.
  QCoro::Task<SettlementReport> settlementReport(QDateTime, QDateTime, QString) override
  {
    ++asked;
    if (fails) throw std::runtime_error("no batch");
    co_return report;
  }
  SettlementReport report;
  bool fails = false;
  int asked = 0;
};

// With "on" false there is no current terminal, but the same one can still be found by its
// provider's name. The store's fallback to the ledger is tested through that difference.
struct RcSource final : CardTerminalSource {
  std::shared_ptr<PaymentTerminal> current() override { return on ? terminal : nullptr; }
  std::shared_ptr<PaymentTerminal> forProvider(const QString& provider) override
  {
    return provider == terminal->provider() ? terminal : nullptr;
  }
  std::shared_ptr<RcTerminal> terminal = std::make_shared<RcTerminal>();
  bool on = true;
};

// An approved charge of the simulated terminal. The attempt and its result have the same time and
// amount, so a test that cares which of the two is read has to change one of them. The default RRN
// is the same for each attempt.
CardAttemptPtr rcAttempt(const char* ref, const char* amount, qint64 atSeconds, bool bound,
                         std::optional<QString> rrn = QStringLiteral("612345678901"))
{
  auto a = std::make_shared<CardAttempt>();
  a->ref = QString::fromLatin1(ref);
  a->orderRef = a->ref;
  a->amount = *Decimal::parse(amount);
  a->currency = QStringLiteral("SAR");
  a->provider = QStringLiteral("simulator");
  a->terminalId = QStringLiteral("SIM-000001");
  a->state = CardPaymentState::approved;
  a->createdAt = a->updatedAt = kRcT0.addSecs(atSeconds);
  TerminalResult r;
  r.status = TerminalTxnStatus::approved;
  r.ref = a->ref;
  r.timestamp = kRcT0.addSecs(atSeconds);
  r.amount = a->amount;
  r.rrn = std::move(rrn);
  r.last4 = QStringLiteral("4242");
  r.scheme = QStringLiteral("visa");
  a->result = r;
  // Binding sets both order ids in forms that can be told apart: for ref "a" the client's is "c-a"
  // and the server's "9a".
  if (bound) {
    a->clientOrderId = QStringLiteral("c-") + a->ref;
    a->serverOrderId = QStringLiteral("9") + a->ref;
  }
  return a;
}

TEST(CardReconciler, TillLinesComeFromBoundChargesAndDoneReversalsOldestFirst)
{
  const CardAttemptPtr bound = rcAttempt("a", "50", 100, true);
  // Approved, but it paid no order and was not reversed, so it gives no line.
  const CardAttemptPtr unbound = rcAttempt("b", "20", 50, false);
  const CardAttemptPtr other = rcAttempt("c", "30", 60, true);
  // This one, the charge at 90,000 seconds (the window ends at 3600) and the declined one each
  // break a single condition, so each shows that its condition alone is enough to leave a charge
  // out.
  other->terminalId = QStringLiteral("SIM-000002");
  const CardAttemptPtr outside = rcAttempt("d", "40", 90'000, true);
  const CardAttemptPtr declined = rcAttempt("e", "10", 70, true);
  declined->state = CardPaymentState::declined;
  // Voided while never bound (an orphan's void): its sale and its void.
  const CardAttemptPtr voided = rcAttempt("f", "15", 10, false);
  // The finished reversal is what lets this unbound charge in. Its sale has to be listed along
  // with its void, as the terminal's batch would have both and they cancel out in the net.
  voided->reversal = CardReversalState::done;
  voided->reversalType = TerminalTxnType::voidSale;
  // Has no last4 yet, so the void's line has to take its card from the charge. The same variable
  // is filled again further down for the refund.
  TerminalResult back;
  back.status = TerminalTxnStatus::approved;
  back.type = TerminalTxnType::voidSale;
  back.amount = *Decimal::parse("15");
  back.timestamp = kRcT0.addSecs(200);
  voided->reversalResult = back;
  // A partial refund done, without a reversal type of its own.
  const CardAttemptPtr refunded = rcAttempt("g", "80", 5, true);
  // Clears the amount in the result while the attempt keeps 80, to show which one is used when the
  // result has none.
  refunded->result->amount = Decimal();
  refunded->reversal = CardReversalState::done;
  // The type is set on the reversal's result and not on the attempt, so the refund line has to get
  // its type from here.
  back.type = TerminalTxnType::refund;
  back.amount = *Decimal::parse("30");
  back.timestamp = kRcT0.addSecs(300);
  back.last4 = QStringLiteral("1111");
  refunded->reversalResult = back;

  // By time the lines are the sale of g at 5, the sale of f at 10, the sale of a at 100, the void
  // of f at 200 and the refund of g at 300; b, c, d and e give none.
  const std::vector<ReconLine> lines = CardReconciler::posLines(
      {bound, unbound, other, outside, declined, voided, refunded}, kRcT0, QStringLiteral("SIM-000001"),
      kRcT0.addSecs(3600));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].amount, *Decimal::parse("80")) << "the attempt's amount when the result has none";
  EXPECT_EQ(lines[0].orderId, QStringLiteral("9g")) << "the server order id first";
  EXPECT_EQ(lines[1].amount, *Decimal::parse("15"));
  // f was never bound, so its sale has no order to name.
  EXPECT_FALSE(lines[1].orderId);
  EXPECT_EQ(lines[2].amount, *Decimal::parse("50"));
  EXPECT_EQ(lines[3].type, TerminalTxnType::voidSale);
  EXPECT_EQ(lines[3].last4, QStringLiteral("4242")) << "the charge's card when the reversal has none";
  EXPECT_EQ(lines[4].type, TerminalTxnType::refund);
  EXPECT_EQ(lines[4].amount, *Decimal::parse("30"));
  EXPECT_EQ(lines[4].last4, QStringLiteral("1111"));
}

// Pairing by RRN comes first and looks at neither amount nor time: 50 and 55 pair over a gap of
// 900 seconds, which is past the second pass's limit. The RRN is compared without the blanks
// around it, but the types must agree, so a refund and a sale with the same RRN both stay
// unpaired.
TEST(CardReconciler, PairsByRrnThenByAmountAndNearestTime)
{
  // What is left pairs by amount and time. For a till line of 20.0000 at 0, the entry at -100
  // beats the one at 590, although 20.0004 is close enough in amount to be a candidate; a
  // difference of 0.001 is too much. A gap of 600 seconds still pairs and 601 does not. With
  // entries at 60 and -60 the gaps are equal, so the one listed first wins, although it is the
  // later in time. An all-blank RRN counts as none.
  const struct {
    const char* name;
    std::vector<ReconLine> pos;
    std::vector<ReconLine> terminal;
    // Per row: match, by RRN, index of the terminal line (-1 none).
    std::vector<std::tuple<ReconMatch, bool, int>> rows;
  } cases[] = {
      {"same RRN, amounts differ", {rcLine("50", 0, QStringLiteral("R1"))}, {rcLine("55", 900, QStringLiteral("R1"))},
       {{ReconMatch::matched, true, 0}}},
      {"RRNs with blanks", {rcLine("50", 0, QStringLiteral("  R1 "))}, {rcLine("50", 900, QStringLiteral("R1\t"))},
       {{ReconMatch::matched, true, 0}}},
      {"same RRN, types differ",
       {rcLine("50", 0, QStringLiteral("R1"), TerminalTxnType::refund)},
       {rcLine("50", 900, QStringLiteral("R1"))},
       {{ReconMatch::posOnly, false, -1}, {ReconMatch::terminalOnly, false, 0}}},
      {"nearest in time within the bounds",
       {rcLine("20.0000", 0)},
       {rcLine("20.0004", 590), rcLine("20.0000", -100)},
       {{ReconMatch::terminalOnly, false, 0}, {ReconMatch::matched, false, 1}}},
      {"an amount just past the bound", {rcLine("20.0000", 0)}, {rcLine("20.001", 10)},
       {{ReconMatch::posOnly, false, -1}, {ReconMatch::terminalOnly, false, 0}}},
      {"601 s never pairs, 600 s does",
       {rcLine("20", 0), rcLine("30", 0)},
       {rcLine("20", 601), rcLine("30", -600)},
       {{ReconMatch::posOnly, false, -1}, {ReconMatch::terminalOnly, false, 0}, {ReconMatch::matched, false, 1}}},
      {"equal gaps: the earlier in the report", {rcLine("20", 0)}, {rcLine("20", 60), rcLine("20", -60)},
       {{ReconMatch::terminalOnly, false, 1}, {ReconMatch::matched, false, 0}}},
      {"a blank RRN waits for the second pass", {rcLine("20", 0, QStringLiteral("   "))}, {rcLine("20", 5)},
       {{ReconMatch::matched, false, 0}}},
      {"nothing on either side", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ReconRow> rows = CardReconciler::match(c.pos, c.terminal);
    // Stops here on a wrong count, because the loop uses the same index for both lists.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& [match, byRrn, terminal] = c.rows[i];
      EXPECT_EQ(rows[i].match, match);
      EXPECT_EQ(rows[i].byRrn, byRrn);
      if (terminal < 0) {
        EXPECT_FALSE(rows[i].terminal);
      } else {
        ASSERT_TRUE(rows[i].terminal);
        // Compares the whole terminal line, so the test fails if the row was paired with the wrong
        // candidate, not just if it was left unpaired.
        EXPECT_EQ(*rows[i].terminal, c.terminal[std::size_t(terminal)]);
      }
    }
  }
}

TEST(CardReconciler, UnpairedRowsComeFirstEachGroupByTime)
{
  // A and C pair by RRN across gaps of 8700 and 4800 seconds. The till's 11 at 100 and the
  // terminal's 99 at 150 differ in amount and stay alone. The unpaired rows come first, 100 before
  // 150, then the pairs, C at 200 before A at 300, although A was given first.
  const std::vector<ReconRow> rows = CardReconciler::match(
      {rcLine("10", 300, QStringLiteral("A")), rcLine("11", 100), rcLine("12", 200, QStringLiteral("C"))},
      {rcLine("99", 150), rcLine("12", 5000, QStringLiteral("C")), rcLine("10", 9000, QStringLiteral("A"))});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].match, ReconMatch::posOnly);
  EXPECT_EQ(rows[1].match, ReconMatch::terminalOnly);
  EXPECT_EQ(rows[2].pos->amount, Decimal(12));
  EXPECT_EQ(rows[3].pos->amount, Decimal(10));
}

TEST(CardReconciliation, NetsSummaryAndTheRedRule)
{
  CardReconciliation rec;
  rec.shiftId = QStringLiteral("s1");
  rec.terminalId = QStringLiteral("SIM-000001");
  rec.from = kRcT0;
  rec.to = kRcT0.addSecs(3600);
  rec.createdAt = kRcT0.addSecs(3600);
  // Both sides hold the same sale and the same void, so each net is 10.12345 - 2 = 8.12345, which
  // the summary writes as 8.123. The rows further down still have the full 10.12345.
  rec.rows = CardReconciler::match({rcLine("10.12345", 0, QStringLiteral("A")),
                                    rcLine("2", 10, QStringLiteral("B"), TerminalTxnType::voidSale)},
                                   {rcLine("10.12345", 0, QStringLiteral("A")),
                                    rcLine("2", 10, QStringLiteral("B"), TerminalTxnType::voidSale)});
  EXPECT_FALSE(rec.hasRed());
  RcJson json = rec.toJson();
  EXPECT_EQ(json["summary"]["pos_net"].get<double>(), 8.123);
  EXPECT_EQ(json["summary"]["terminal_net"].get<double>(), 8.123);
  EXPECT_EQ(json["summary"]["matched"], 2);
  // Without an approval the key is left out and not written as null.
  EXPECT_FALSE(json.contains("manager_reason"));
  EXPECT_EQ(json["from"], "2026-12-16T12:00:00.000Z");
  // The JSON type keeps keys in the order they were added, so this comparison fixes the order as
  // well as the set of keys.
  const std::vector<std::string> keys = {"shift_id", "terminal_id", "provider", "from", "to", "created_at",
                                         "terminal_reachable", "summary", "rows"};
  std::vector<std::string> seen;
  for (auto it = json.begin(); it != json.end(); ++it) seen.push_back(it.key());
  EXPECT_EQ(seen, keys);
  // The till's line has no card digits or order id, and the row does not write keys for them.
  EXPECT_EQ(json["rows"][0].dump(),
            R"({"match":"matched","by_rrn":true,"pos":{"type":"sale","amount":10.12345,"timestamp":"2026-12-16T12:00:00.000Z","rrn":"A"},"terminal":{"type":"sale","amount":10.12345,"timestamp":"2026-12-16T12:00:00.000Z","rrn":"A"}})");

  const CardReconciliation approved = rec.withApproval(QStringLiteral("101"), QStringLiteral("Batch printed late"));
  json = approved.toJson();
  EXPECT_EQ(json["manager_reason"], "Batch printed late");
  EXPECT_EQ(json["approver_id"], "101");

  // The rows still all match, so the flag alone turns it red. It is set back before the next step
  // so that the added row is then the one possible cause.
  rec.terminalReachable = false;
  EXPECT_TRUE(rec.hasRed()) << "an unreachable terminal";
  rec.terminalReachable = true;
  rec.rows.push_back(ReconRow{ReconMatch::terminalOnly, std::nullopt, rcLine("1", 0), false});
  EXPECT_TRUE(rec.hasRed());
}

// The members are declared in the order they depend on each other: prefs, then the ledger, then
// the store that is given both along with the source.
struct RcStoreRig {
  vtest::MemoryPrefs prefs;
  CardPaymentLedger ledger{prefs};
  RcSource source;
  CardReconciliationStore store{prefs, ledger, source};
  // Waits until the attempt is in the ledger, so a build that follows finds it.
  void add(const CardAttemptPtr& a) { vtest::resultOf([&] { return ledger.upsert(a); }); }
  CardReconciliation build()
  {
    // Builds for the hour that starts at kRcT0, passing the terminal directly, so the source's
    // switch plays no part in choosing it.
    return vtest::resultOf([&] {
      return store.build(kRcT0, QStringLiteral("s1"), source.terminal, kRcT0.addSecs(3600));
    });
  }
};

TEST(CardReconciliationStore, ABatchThatFailsOrReadsBadlyIsUnreachableAndRed)
{
  // When the batch throws, the till's 50 is the one row. When it answers, the entry of 7 cannot
  // pair with 50, so both stand alone.
  const struct {
    const char* name;
    bool fails;
    bool reachable;
    std::size_t rows;
  } cases[] = {{"throws", true, false, 1}, {"answers", false, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RcStoreRig rig;
    rig.add(rcAttempt("a", "50", 100, true));
    rig.source.terminal->fails = c.fails;
    // An entry with no RRN is a line like any other: it pairs by amount
    // and time or stands alone.
    SettlementEntry e;
    e.amount = Decimal(7);
    e.timestamp = kRcT0.addSecs(5);
    // Set in both cases. When the report throws, the entry is never handed over, so it must not
    // turn up as a row.
    rig.source.terminal->report.entries = {e};
    const CardReconciliation rec = rig.build();
    EXPECT_EQ(rec.terminalReachable, c.reachable);
    EXPECT_TRUE(rec.hasRed());
    ASSERT_EQ(rec.rows.size(), c.rows);
    // In the answering case the terminal's entry is at 5 seconds and the till's charge at 100, so
    // the terminal's row comes first.
    EXPECT_EQ(rec.rows[0].match, c.fails ? ReconMatch::posOnly : ReconMatch::terminalOnly);
    EXPECT_EQ(rec.terminalId, u"SIM-000001");
    if (c.fails) {
      // With no terminal lines read, the net is written as 0 and the key stays in place.
      EXPECT_EQ(rec.toJson()["summary"]["terminal_net"].get<double>(), 0.0);
    }
  }
}

TEST(CardReconciliationStore, NothingToReconcileIsNotRed)
{
  // An empty ledger and an empty batch from a terminal that does answer: no rows, zero counts and
  // nothing red, unlike a failed batch, which is red even without rows.
  RcStoreRig rig;
  const CardReconciliation rec = rig.build();
  EXPECT_TRUE(rec.rows.empty());
  EXPECT_FALSE(rec.hasRed());
  EXPECT_EQ(rec.matched() + rec.posOnly() + rec.terminalOnly(), 0);
  EXPECT_EQ(rec.posNet(), Decimal());
}

TEST(CardReconciliationStore, TheTerminalIsTheCurrentOneElseTheWindowsNewestApproval)
{
  RcStoreRig rig;
  EXPECT_EQ(rig.store.terminalFor(kRcT0, kRcT0.addSecs(3600)), rig.source.terminal);
  // From here on the terminal can be found just through the ledger, by the provider of an approval
  // inside the window.
  rig.source.on = false;
  EXPECT_EQ(rig.store.terminalFor(kRcT0, kRcT0.addSecs(3600)), nullptr) << "no card payment";
  rig.add(rcAttempt("a", "50", 100, true));
  EXPECT_EQ(rig.store.terminalFor(kRcT0, kRcT0.addSecs(3600)), rig.source.terminal);
  // The approval is at 100 seconds, so a window that starts at 200 does not include it.
  EXPECT_EQ(rig.store.terminalFor(kRcT0.addSecs(200), kRcT0.addSecs(3600)), nullptr) << "outside the window";
}

TEST(CardReconciliationStore, KeepsTheNewest60AndReplacesAShiftsEarlierOne)
{
  RcStoreRig rig;
  // Whatever was there that is not an object of reconciliations is dropped.
  for (const char* bad : {"[1,2]", "not json", "\"text\""}) {
    // The write has to finish before save reads the stored text. An array, text that is not JSON
    // and a JSON string are three ways of not being an object; each has to leave a single entry
    // after the save.
    rig.prefs.putString(CardReconciliationStore::kPrefKey, QString::fromLatin1(bad)).waitForFinished();
    CardReconciliation rec;
    rec.shiftId = QStringLiteral("x");
    rec.createdAt = kRcT0;
    EXPECT_TRUE(vtest::resultOf([&] { return rig.store.save(rec); }));
    const RcJson stored = RcJson::parse(rig.prefs.getDataString(CardReconciliationStore::kPrefKey)->toStdString());
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.size(), 1u) << bad;
  }
  // An entry that is not an object counts as the oldest.
  rig.prefs.putString(CardReconciliationStore::kPrefKey, QStringLiteral(R"({"junk":5})")).waitForFinished();
  // Together with "junk", saving s0 to s58 makes 60 entries. s59 pushes out "junk", and s60 pushes
  // out s0, which leaves s1 to s60.
  for (int i = 0; i < 61; ++i) {
    CardReconciliation rec;
    rec.shiftId = QStringLiteral("s%1").arg(i);
    // s0 is dated before the window's start, which makes it the oldest of the real entries.
    rec.createdAt = kRcT0.addSecs(i == 0 ? -10 : i);
    EXPECT_TRUE(vtest::resultOf([&] { return rig.store.save(rec); }));
  }
  RcJson stored = RcJson::parse(rig.prefs.getDataString(CardReconciliationStore::kPrefKey)->toStdString());
  EXPECT_EQ(stored.size(), 60u);
  EXPECT_FALSE(stored.contains("junk"));
  EXPECT_FALSE(stored.contains("s0")) << "the oldest created_at";
  EXPECT_TRUE(stored.contains("s60"));
  // The store is full at this point, so saving s60 again has to replace its entry. If it counted
  // as one more, the limit would push out s1, now the oldest; the last check looks for that.
  CardReconciliation again;
  again.shiftId = QStringLiteral("s60");
  again.createdAt = kRcT0.addSecs(1000);
  again.managerReason = QStringLiteral("again");
  EXPECT_TRUE(vtest::resultOf([&] { return rig.store.save(again); }));
  stored = RcJson::parse(rig.prefs.getDataString(CardReconciliationStore::kPrefKey)->toStdString());
  EXPECT_EQ(stored.size(), 60u) << "the same shift does not count twice";
  EXPECT_EQ(stored["s60"]["manager_reason"], "again");
  EXPECT_TRUE(stored.contains("s1"));
}

}  // namespace
}  // namespace vel
