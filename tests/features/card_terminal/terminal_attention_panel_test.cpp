// The attention panel over the till's card payments: nothing without a
// terminal, the compact strip alone with nothing to report, then the rows
// in order (unanswered, orphans, open reversals, the held approval) with
// their actions; a void asks first and reports its outcome; an orphan whose
// void was declined stands in two rows; a failing check offers a retry.
#include "features/card_terminal/presentation/terminal_attention_panel.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTemporaryFile>

#include "card_payments_rig.h"
#include "core/currency/app_currency.h"
#include "fake_payment_terminal.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

// One call to TapPorts::notice kept whole, action included, so a test can press the notice's
// button later, even after the panel has left the screen.
struct TapNotice {
  QString kind, text, detail;
  std::optional<QString> actionLabel;
  std::function<void()> action;
};

class TapPorts final : public TerminalAttentionPorts {
 public:
  bool arabic() override { return ar; }
  QString currencyCode() override { return QStringLiteral("EGP"); }
  // Records the question before answering, so a refused confirmation still counts as asked. Title
  // and message are joined by '|' so one string can be checked for both. It never suspends, so the
  // panel has its answer at once.
  QCoro::Task<bool> confirmVoid(QString title, QString message, QString) override
  {
    asked << title + u'|' + message;
    co_return confirm;
  }
  void notice(QString kind, QString text, QString detail, std::optional<QString> actionLabel,
              std::function<void()> action) override
  {
    notices.push_back({kind, text, detail, actionLabel, std::move(action)});
  }
  bool ar = false;
  bool confirm = true;
  QStringList asked;
  std::vector<TapNotice> notices;
};

// The order of the members matters: cards is built from prefs and fake, and panel from cards and
// ports. Destruction runs in reverse, so the panel goes before anything it was built on.
struct TapRig {
  vtest::MemoryPrefs prefs;
  // Shared with the cards rig and kept across restart(), so answers queued and reversals recorded
  // on it outlive the cards object.
  std::shared_ptr<vtest::FakePaymentTerminal> fake = std::make_shared<vtest::FakePaymentTerminal>();
  std::unique_ptr<vtest::CardPaymentsRig> cards = std::make_unique<vtest::CardPaymentsRig>(prefs, fake);
  TapPorts ports;
  std::unique_ptr<TerminalAttentionPanel> panel = std::make_unique<TerminalAttentionPanel>(cards->cards, ports);
  TapRig() { panel->viewShown(); }
  // Runs a charge to its end and returns the attempt. The amount must parse, as the result of
  // parse is dereferenced unchecked. With no answer queued on the fake, the charge is approved.
  CardAttemptPtr charge(const char* amount, const char* currency = "EGP")
  {
    return vtest::resultOf([&] { return cards->cards.charge(*Decimal::parse(amount), QString::fromLatin1(currency)); });
  }
  // The app closed and opened again over the same preferences: the cart of
  // before is gone, its approval an orphan.
  void restart()
  {
    // The panel was built on cards->cards, which the next assignment destroys, so it has to go
    // first.
    panel.reset();
    cards = std::make_unique<vtest::CardPaymentsRig>(prefs, fake);
    panel = std::make_unique<TerminalAttentionPanel>(cards->cards, ports);
    panel->viewShown();
  }
  // Each row as "kind:label", in the order shown: "1:Void" is an orphan with its button, "3:" the
  // held approval, whose label is empty. The numbers are the values of AttentionRow::Kind, so
  // reordering that enum breaks the expectations below.
  QStringList kinds()
  {
    QStringList out;
    for (const AttentionRow& r : panel->shownRows())
      out << QStringLiteral("%1:%2").arg(int(r.kind)).arg(r.actionLabel);
    return out;
  }
  // Runs the action of the row at this position to its end, its question and notice included.
  // Positions follow the rows shown at that moment and can shift after an action.
  void act(int index) { vtest::resultOf([&] { return panel->actNow(index); }); }
};

TEST(TerminalAttentionPanel, NothingWithoutATerminalEvenWithOrphans)
{
  TapRig rig;
  rig.charge("10");
  rig.restart();
  // Takes away the terminal alone. The orphan stays in the ledger, so an empty list below means
  // that the row is hidden, not lost.
  rig.cards->terminal = nullptr;
  rig.panel->refresh();
  EXPECT_FALSE(rig.panel->active());
  EXPECT_TRUE(rig.panel->shownRows().empty());
  EXPECT_EQ(rig.cards->cards.orphans().size(), 1u) << "the ledger still holds it";

  // The same terminal put back brings the row back without a new charge.
  rig.cards->terminal = rig.fake;
  rig.panel->refresh();
  EXPECT_TRUE(rig.panel->active());
  EXPECT_EQ(rig.panel->shownRows().size(), 1u);
}

TEST(TerminalAttentionPanel, ATerminalWithNothingToReportShowsOnlyTheStrip)
{
  TapRig rig;
  rig.panel->refresh();
  // Active with no rows is the strip alone; without a terminal active() is false as well.
  EXPECT_TRUE(rig.panel->active());
  EXPECT_TRUE(rig.panel->shownRows().empty());
}

TEST(TerminalAttentionPanel, TheHeldApprovalShowsASuccessRowWithNoButton)
{
  TapRig rig;
  rig.charge("25.5");
  // No refresh() comes before this: the charge itself makes the row appear.
  ASSERT_EQ(rig.panel->shownRows().size(), 1u);
  const AttentionRow row = rig.panel->shownRows()[0];
  EXPECT_EQ(row.kind, AttentionRow::Kind::held);
  EXPECT_EQ(row.tone, u"success");
  EXPECT_TRUE(row.actionLabel.isEmpty());
  // Just the two ends of the text are compared; the amount stands between them.
  EXPECT_TRUE(row.text.startsWith(u"Card charged ")) << row.text.toStdString();
  EXPECT_TRUE(row.text.endsWith(u" — press confirm to place the order"));
  // Acting on a row without a button must do nothing. A reversal here would give back money for an
  // order about to be placed.
  rig.act(0);
  EXPECT_TRUE(rig.fake->reversals.isEmpty()) << "no action";
}

TEST(TerminalAttentionPanel, RowsInOrderUnansweredOrphanReversalHeld)
{
  TapRig rig;
  // An orphan whose void is declined (open reversal), then another orphan.
  rig.charge("10");
  rig.restart();
  // Queued answers go to the terminal's next requests in turn, so this one is pushed right before
  // the void that is to receive it.
  rig.fake->answers.push_back({TerminalTxnStatus::declined, std::nullopt});
  rig.act(0);
  ASSERT_EQ(rig.ports.notices.size(), 1u);
  EXPECT_EQ(rig.ports.notices[0].kind, u"error");
  EXPECT_EQ(rig.ports.notices[0].text, u"The terminal refused the void");
  EXPECT_EQ(rig.ports.notices[0].detail, u"Void it on the terminal itself");
  EXPECT_EQ(rig.kinds(), (QStringList{QStringLiteral("1:Void"), QStringLiteral("2:Retry")}))
      << "an orphan whose void was declined stands in two rows";
  // A held approval of the cart, then an unanswered charge after it would
  // be refused: the unanswered charge comes first of the next cart.
  rig.charge("7");
  // The charge of 7 found no queued answer and was approved, so it is held and comes last.
  EXPECT_EQ(rig.kinds(), (QStringList{QStringLiteral("1:Void"), QStringLiteral("2:Retry"), QStringLiteral("3:")}));
  // With the cart gone, the held 7 becomes a second orphan beside the 10, hence the two "1:Void"
  // rows from here on.
  rig.restart();
  rig.fake->answers.push_back({TerminalTxnStatus::unknown, std::nullopt});
  rig.charge("3");
  // The 3 without an answer leads although it is the newest. Then come the orphans 10 and 7, and
  // last the open reversal of the 10.
  EXPECT_EQ(rig.kinds(), (QStringList{QStringLiteral("0:Check"), QStringLiteral("1:Void"), QStringLiteral("1:Void"),
                                      QStringLiteral("2:Retry")}));
  // "Check" resolves it as declined (the fake finds nothing): the row goes.
  rig.act(0);
  EXPECT_EQ(rig.kinds(), (QStringList{QStringLiteral("1:Void"), QStringLiteral("1:Void"), QStringLiteral("2:Retry")}));
}

TEST(TerminalAttentionPanel, AVoidAsksFirstAndReportsEachOutcome)
{
  const struct {
    const char* name;
    bool confirm;
    // Empty means that no void should reach the terminal: nothing is queued, and the checks below
    // expect neither a notice nor a reversal. The kind and text of that case are not read.
    std::optional<TerminalTxnStatus> answer;
    const char* kind;
    const char* text;
    // The orphan alone is 1 row and a completed void leaves 0. A declined or unanswered void
    // leaves 2, the orphan and its open reversal.
    std::size_t rowsAfter;
  } cases[] = {
      {"refused confirmation", false, std::nullopt, "", "", 1},
      {"done", true, TerminalTxnStatus::approved, "success", "Payment voided ✓", 0},
      {"declined", true, TerminalTxnStatus::declined, "error", "The terminal refused the void", 2},
      {"no answer", true, TerminalTxnStatus::unknown, "warning", "No answer from the terminal", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case, so questions, notices and queued answers start empty.
    TapRig rig;
    rig.charge("12.5");
    rig.restart();
    ASSERT_EQ(rig.panel->shownRows().size(), 1u);
    EXPECT_TRUE(rig.panel->shownRows()[0].text.startsWith(formatAmountByCode(12.5, QStringLiteral("EGP"))))
        << rig.panel->shownRows()[0].text.toStdString();
    EXPECT_TRUE(rig.panel->shownRows()[0].text.contains(u" was charged with no order ("));
    rig.ports.confirm = c.confirm;
    // Queued after the charge and the restart; pushed earlier, it would be used up by the charge
    // instead of the void.
    if (c.answer) rig.fake->answers.push_back({*c.answer, std::nullopt});
    rig.act(0);
    ASSERT_EQ(rig.ports.asked.size(), 1);
    // The '|' is the one confirmVoid puts between title and message.
    EXPECT_TRUE(rig.ports.asked[0].startsWith(u"Void on the terminal|This returns "));
    EXPECT_TRUE(rig.ports.asked[0].contains(u" to •••• 4242 · visa. Make sure it paid no order."))
        << rig.ports.asked[0].toStdString();
    if (!c.answer) {
      EXPECT_TRUE(rig.ports.notices.empty());
      EXPECT_TRUE(rig.fake->reversals.isEmpty());
    } else {
      ASSERT_EQ(rig.ports.notices.size(), 1u);
      EXPECT_EQ(rig.ports.notices[0].kind, QString::fromLatin1(c.kind));
      // Read as UTF-8 because the text of the "done" case holds a "✓", which Latin-1 lacks.
      EXPECT_EQ(rig.ports.notices[0].text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(rig.panel->shownRows().size(), c.rowsAfter);
  }
}

TEST(TerminalAttentionPanel, AnAmountWithoutACurrencyIsInTheAppsAndArabicReads)
{
  TapRig rig;
  rig.charge("10", "");
  // The ledger keeps the currency empty as it was given. The app's own, EGP from
  // TapPorts::currencyCode, comes in when the row's text is made.
  ASSERT_TRUE(rig.cards->ledger.all().back()->currency.isEmpty());
  rig.restart();
  rig.ports.ar = true;
  // The language changed after the panel was shown, so the rows are made again before they are
  // read.
  rig.panel->refresh();
  ASSERT_EQ(rig.panel->shownRows().size(), 1u);
  const QString text = rig.panel->shownRows()[0].text;
  EXPECT_TRUE(text.startsWith(u"عملية ")) << text.toStdString();
  EXPECT_TRUE(text.contains(formatAmountByCode(10, QStringLiteral("EGP")))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(u") — محتاجة إلغاء"));
  EXPECT_EQ(rig.panel->shownRows()[0].actionLabel, u"الغيها");
}

TEST(TerminalAttentionPanel, AFailingCheckOffersTryAgainWhileShown)
{
  TapRig rig;
  rig.fake->answers.push_back({TerminalTxnStatus::unknown, std::nullopt});
  rig.charge("5");
  ASSERT_EQ(rig.panel->shownRows().size(), 1u);
  ASSERT_EQ(rig.panel->shownRows()[0].kind, AttentionRow::Kind::unresolved);
  // The ledger cannot be written from now on: the terminal's answer is not
  // kept, and "Check" fails.
  QTemporaryFile notADir;
  // The file must be open before fileName() gives a path. That path is a plain file, so no
  // database can be created beneath it.
  ASSERT_TRUE(notADir.open());
  QFuture<bool> opened = rig.prefs.init(notADir.fileName() + "/prefs.sqlite");
  // Waits for the attempt to finish, not for it to succeed.
  ASSERT_TRUE(vtest::waitUntil([&] { return opened.isFinished(); }));
  rig.act(0);
  ASSERT_EQ(rig.ports.notices.size(), 1u);
  EXPECT_EQ(rig.ports.notices[0].kind, u"error");
  EXPECT_EQ(rig.ports.notices[0].text, u"The card terminal is not answering");
  EXPECT_EQ(rig.ports.notices[0].detail, u"Check it is on and on the same Wi-Fi, then try again");
  EXPECT_EQ(rig.ports.notices[0].actionLabel, QStringLiteral("Try again"));
  ASSERT_TRUE(rig.ports.notices[0].action);
  // The button starts the check and returns, so the second notice has to be waited for.
  rig.ports.notices[0].action();
  EXPECT_TRUE(vtest::waitUntil([&] { return rig.ports.notices.size() == 2; })) << "tried again, failed again";
  rig.panel->viewGone();
  rig.ports.notices[1].action();
  // Gives a retry started by mistake the time to add its notice; without this the count below
  // could pass too early.
  vtest::drainEvents();
  EXPECT_EQ(rig.ports.notices.size(), 2u) << "the page is gone: no retry, no notice";
  // Puts a working store back under the preferences before the rig is torn down.
  rig.prefs.initInMemory();
}

}  // namespace
}  // namespace vel
