// The card reconciliation sheet of a shift close: nothing to reconcile
// answers skip at once; a matched (or empty) reconciliation closes on at
// once; a red one asks for a reason, then a manager's PIN, and stays open
// on a blank reason or a refused PIN; backing out answers nothing; an
// unreachable terminal offers "Try again"; a shift with no opening time
// reconciles the last 24 hours.
#include "features/card_terminal/presentation/card_reconciliation_sheet.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <deque>
#include <stdexcept>

#include "core/time/clock.h"
#include "features/card_terminal/card_payment_controller.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using RcsJson = nlohmann::ordered_json;

// A terminal that answers from memory. The sheet needs just its identity and its settlement
// report, so the sale, void and refund calls finish with default results.
class RcsTerminal final : public PaymentTerminal {
 public:
  QString provider() override { return QStringLiteral("simulator"); }
  QString terminalId() override { return QStringLiteral("SIM-000001"); }
  QCoro::Task<TerminalResult> startSale(Decimal, QString, QString) override { co_return TerminalResult{}; }
  QCoro::Task<TerminalResult> queryStatus(QString) override { co_return TerminalResult{}; }
  QCoro::Task<bool> cancelPending() override { co_return false; }
  QCoro::Task<TerminalResult> voidSale(QString, QString) override { co_return TerminalResult{}; }
  QCoro::Task<TerminalResult> refund(QString, QString, Decimal) override { co_return TerminalResult{}; }
  // Notes the asked window before it can fail, so a failed request is counted too; the retry test
  // relies on that. As this is a coroutine, the exception is held in the task and reaches the
  // caller when it awaits the result.
  QCoro::Task<SettlementReport> settlementReport(QDateTime from, QDateTime to, QString) override
  {
    windows.push_back({from, to});
    if (fails) throw std::runtime_error("no batch");
    co_return report;
  }
  SettlementReport report;
  bool fails = false;
  std::vector<std::pair<QDateTime, QDateTime>> windows;
};

// Switching "on" off takes away the current terminal, while forProvider goes on answering for the
// terminal's own provider name.
struct RcsSource final : CardTerminalSource {
  std::shared_ptr<PaymentTerminal> current() override { return on ? terminal : nullptr; }
  std::shared_ptr<PaymentTerminal> forProvider(const QString& p) override
  {
    return p == terminal->provider() ? terminal : nullptr;
  }
  std::shared_ptr<RcsTerminal> terminal = std::make_shared<RcsTerminal>();
  bool on = true;
};

// Plays the cashier and the manager from two queues, one entry per prompt. An empty queue answers
// nullopt, just like a queued nullopt, so a test that queues nothing acts as someone backing out.
// The titles are kept to show which prompts were opened, and how often.
class RcsPorts final : public CardReconciliationSheetPorts {
 public:
  bool arabic() override { return ar; }
  QString amountText(const Decimal& amount) override { return QStringLiteral("SAR ") + amount.toString(); }
  bool ar = false;
  QCoro::Task<std::optional<QString>> askReason(QString title, QString, QString) override
  {
    asked << title;
    std::optional<QString> next;
    if (!reasons.empty()) {
      next = reasons.front();
      reasons.pop_front();
    }
    co_return next;
  }
  QCoro::Task<std::optional<QString>> managerApproval(QString title, QString) override
  {
    gates << title;
    std::optional<QString> next;
    if (!approvers.empty()) {
      next = approvers.front();
      approvers.pop_front();
    }
    co_return next;
  }
  std::deque<std::optional<QString>> reasons;
  std::deque<std::optional<QString>> approvers;
  QStringList asked;
  QStringList gates;
};

// The member order is the build order: the ledger needs the prefs, the store needs the prefs, the
// ledger and the source, and the sheet needs the store and the ports. Moving a member above one it
// is built from would hand over an object that does not exist yet.
struct RcsRig {
  // 20:00 on the shift's day, twelve hours after the default opening time in run, so a sale at
  // 12:00 falls inside the window.
  FakeClock clock{QDateTime(QDate(2026, 12, 16), QTime(20, 0), Qt::UTC)};
  vtest::MemoryPrefs prefs;
  CardPaymentLedger ledger{prefs};
  RcsSource source;
  CardReconciliationStore store{prefs, ledger, source};
  RcsPorts ports;
  CardReconciliationSheet sheet{store, ports};
  std::shared_ptr<vtest::Started<std::optional<CardReconciliationAnswer>>> running;

  // Starts the sheet and returns once it has either ended or become ready; waiting for the end
  // alone would hang on a sheet that stays open for the cashier. The opening time is captured by
  // value, so the lambda does not depend on this call's parameter.
  void run(std::optional<QDateTime> openedAt = QDateTime(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC))
  {
    running = vtest::start([this, openedAt] { return sheet.run(QStringLiteral("42"), openedAt); });
    vtest::waitUntil([&] { return running->done || sheet.ready(); });
  }
  bool ended() { return running && running->done; }
  bool endedSoon() { return vtest::waitUntil([&] { return ended(); }); }
  // Call it after the run has ended, because it reads the finished task's value without checking.
  // The optional it returns is the sheet's own: empty means the cashier backed out.
  std::optional<CardReconciliationAnswer> answer() { return *running->value; }
  // A sale the terminal has that the till never bound: red.
  void strayTerminalSale()
  {
    // The rig's ledger is empty, so nothing can pair with this entry and it ends up as one
    // terminal-only row of 20. It must be set before run, which is when the report is fetched.
    SettlementEntry e;
    e.amount = Decimal(20);
    e.timestamp = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
    e.rrn = QStringLiteral("612345678901");
    source.terminal->report.entries = {e};
  }
};

TEST(CardReconciliationSheet, NothingToReconcileAnswersSkipAtOnce)
{
  RcsRig rig;
  // With no current terminal and no card payment in the ledger there is no terminal to ask, which
  // the empty list of windows confirms at the end.
  rig.source.on = false;
  rig.run();
  ASSERT_TRUE(rig.endedSoon());
  ASSERT_TRUE(rig.answer());
  EXPECT_TRUE(rig.answer()->skip);
  EXPECT_FALSE(rig.answer()->result);
  EXPECT_FALSE(rig.sheet.shown());
  EXPECT_TRUE(rig.source.terminal->windows.empty());
}

TEST(CardReconciliationSheet, NoCardPaymentsIsGreenAndClosesOnAtOnce)
{
  RcsRig rig;
  rig.run();
  ASSERT_TRUE(rig.sheet.shown());
  ASSERT_TRUE(rig.sheet.ready());
  // No rows and a terminal that answered count as matched, so the button has the plain closing
  // words and not those for a manager's approval.
  EXPECT_FALSE(rig.sheet.red());
  EXPECT_TRUE(rig.sheet.shownRows().empty());
  EXPECT_EQ(rig.sheet.texts().value(QStringLiteral("main")).toString(), u"Matched — continue closing");
  EXPECT_EQ(rig.sheet.texts().value(QStringLiteral("empty")).toString(), u"No card payments in this shift.");
  // This call does not hand back the finished close, so the test waits for the run to end before
  // it reads the answer.
  rig.sheet.continueClose();
  ASSERT_TRUE(vtest::waitUntil([&] { return rig.ended(); }));
  ASSERT_TRUE(rig.answer());
  EXPECT_FALSE(rig.answer()->skip);
  ASSERT_TRUE(rig.answer()->result);
  EXPECT_TRUE(rig.ports.asked.isEmpty()) << "no reason asked";
  const RcsJson stored =
      RcsJson::parse(rig.prefs.getDataString(CardReconciliationStore::kPrefKey).value_or(QString()).toStdString());
  // The key is the shift id that run passes to the sheet.
  EXPECT_TRUE(stored.contains("42")) << "kept on the device";
}

TEST(CardReconciliationSheet, ARedOneNeedsAReasonThenAManagerPin)
{
  RcsRig rig;
  rig.strayTerminalSale();
  rig.run();
  ASSERT_TRUE(rig.sheet.ready());
  ASSERT_TRUE(rig.sheet.red());
  EXPECT_EQ(rig.sheet.texts().value(QStringLiteral("main")).toString(), u"Close with manager approval");
  ASSERT_EQ(rig.sheet.shownRows().size(), 1u);
  EXPECT_EQ(rig.sheet.shownRows()[0].status, u"🔴 Terminal only");
  EXPECT_TRUE(rig.sheet.shownRows()[0].red);
  QStringList chips;
  for (const ReconChipRow& c : rig.sheet.shownChips()) chips << c.text + u'|' + c.tone;
  EXPECT_EQ(chips, (QStringList{QStringLiteral("🟢 Matched: 0|green"), QStringLiteral("🔴 POS only: 0|border"),
                                QStringLiteral("🔴 Terminal only: 1|red"), QStringLiteral("POS net: \u2066SAR 0\u2069|border"),
                                QStringLiteral("Terminal net: \u2066SAR 20\u2069|border")}));

  // The steps run in turn on one open sheet, so the first three must each leave it usable for the
  // next.
  const struct {
    const char* name;
    std::optional<QString> reason;
    std::optional<QString> approver;
    bool closes;
  } steps[] = {
      {"backed out of the reason", std::nullopt, std::nullopt, false},
      {"a reason of blanks", QStringLiteral("   "), std::nullopt, false},
      {"a refused PIN", QStringLiteral("Batch printed late"), std::nullopt, false},
      {"an accepted PIN", QStringLiteral("  Batch printed late "), QStringLiteral("101"), true},
  };
  // How many times the manager should have been asked so far. Over the four steps it goes 0, 0, 1,
  // 2, as a missing or blank reason never reaches the PIN.
  int gates = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    rig.ports.reasons.push_back(s.reason);
    rig.ports.approvers.push_back(s.approver);
    vtest::resultOf([&] { return rig.sheet.continueNow(); });
    if (s.reason && !s.reason->trimmed().isEmpty()) ++gates;
    EXPECT_EQ(rig.ports.gates.size(), gates) << "the PIN only after a reason";
    EXPECT_FALSE(rig.sheet.busy());
    if (!s.closes) {
      EXPECT_TRUE(rig.sheet.shown());
      // A step that stops at the reason leaves its approver unused. Without this, the nullopts of
      // the first two steps would stay in front, and the last step would be refused instead of
      // getting "101".
      rig.ports.approvers.clear();
      continue;
    }
    ASSERT_TRUE(vtest::waitUntil([&] { return rig.ended(); }));
    ASSERT_TRUE(rig.answer() && rig.answer()->result);
    const RcsJson json = rig.answer()->result->toJson();
    // The reason was typed with blanks around it and is kept trimmed.
    EXPECT_EQ(json["manager_reason"], "Batch printed late");
    EXPECT_EQ(json["approver_id"], "101");
  }
}

TEST(CardReconciliationSheet, BackingOutAnswersNothing)
{
  RcsRig rig;
  rig.strayTerminalSale();
  rig.run();
  rig.sheet.back();
  ASSERT_TRUE(rig.endedSoon());
  // The run has finished, but with an empty answer. That is not the same as skip, which is an
  // answer that lets the close go on.
  EXPECT_FALSE(rig.answer());
  EXPECT_FALSE(rig.prefs.getDataString(CardReconciliationStore::kPrefKey)) << "nothing kept";
}

TEST(CardReconciliationSheet, AnUnreachableTerminalOffersTryAgain)
{
  RcsRig rig;
  // A failing report still has to bring the sheet to ready. It is red even though there are no
  // rows.
  rig.source.terminal->fails = true;
  rig.run();
  ASSERT_TRUE(rig.sheet.ready());
  EXPECT_FALSE(rig.sheet.reachable());
  EXPECT_TRUE(rig.sheet.red());
  ASSERT_FALSE(rig.sheet.shownChips().empty());
  EXPECT_EQ(rig.sheet.shownChips()[0].key, u"unreachable");
  // Nothing was read from the terminal, so no net may be shown for it; a zero there could pass for
  // a real total.
  for (const ReconChipRow& c : rig.sheet.shownChips()) EXPECT_NE(c.key, u"terminalNet");
  rig.source.terminal->fails = false;
  // Loads again on the same open sheet. The report is empty this time, so it turns green, and the
  // two recorded windows are the failed request and this one.
  vtest::resultOf([&] { return rig.sheet.loadNow(); });
  EXPECT_TRUE(rig.sheet.reachable());
  EXPECT_FALSE(rig.sheet.red());
  EXPECT_EQ(rig.source.terminal->windows.size(), 2u);
}

TEST(CardReconciliationSheet, ArabicWords)
{
  RcsRig rig;
  rig.ports.ar = true;
  rig.strayTerminalSale();
  rig.run();
  ASSERT_TRUE(rig.sheet.ready());
  EXPECT_EQ(rig.sheet.texts().value(QStringLiteral("title")).toString(), u"مطابقة الكارت قبل قفل الوردية");
  EXPECT_EQ(rig.sheet.texts().value(QStringLiteral("main")).toString(), u"اقفل بإذن المدير");
  ASSERT_EQ(rig.sheet.shownRows().size(), 1u);
  EXPECT_EQ(rig.sheet.shownRows()[0].status, u"🔴 على الماكينة بس");
  EXPECT_EQ(rig.sheet.shownRows()[0].type, u"بيع");
  ASSERT_EQ(rig.sheet.shownChips().size(), 5u);
  EXPECT_EQ(rig.sheet.shownChips()[4].text, u"صافي الماكينة: \u2066SAR 20\u2069");
  // Backing out of the reason is enough here: the prompt's title has been recorded by then, and
  // the sheet stays open.
  rig.ports.reasons.push_back(std::nullopt);
  vtest::resultOf([&] { return rig.sheet.continueNow(); });
  EXPECT_EQ(rig.ports.asked, QStringList{QStringLiteral("سبب القفل مع فرق في الكارت")});
  // Ends the run that is still open before the rig it works on goes away.
  rig.sheet.back();
}

TEST(CardReconciliationSheet, AShiftWithNoOpeningTimeReconcilesTheLast24Hours)
{
  RcsRig rig;
  rig.run(std::nullopt);
  ASSERT_EQ(rig.source.terminal->windows.size(), 1u);
  const auto& [from, to] = rig.source.terminal->windows[0];
  // 24 hours of 3600 seconds each.
  EXPECT_EQ(from.secsTo(to), 86400);
  // The exact comparison needs a clock that stands still between the load and this line, which is
  // what the rig's fake clock is for.
  EXPECT_EQ(to, Clock::now());
  rig.sheet.back();
}

}  // namespace
}  // namespace vel
