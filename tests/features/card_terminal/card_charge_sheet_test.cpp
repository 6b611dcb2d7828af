// The card terminal sheet of one charge over the till's card payments, on a
// fake clock: each answer of the terminal gives its phase and words, an
// approval ends the sheet 1,400 ms later, the ticker counts the wait, the
// customer's cancel comes back when the terminal cannot stop, an unanswered
// charge is shown at once and charges nothing, "Check the terminal" on an
// earlier cart's approval shows the earlier payment, and a charge that fails
// on the way never says that nothing was charged.
#include "features/card_terminal/presentation/card_charge_sheet.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTemporaryFile>

#include "card_payments_rig.h"
#include "core/time/clock.h"
#include "fake_payment_terminal.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

class CcsPorts final : public CardChargeSheetPorts {
 public:
  bool arabic() override { return ar; }
  QString amountText(const Decimal& amount, const QString& currency) override
  {
    // Puts the currency first, so 7 in EGP reads "EGP 7", the text that the unanswered charge's
    // details are checked against.
    return currency + u' ' + amount.toString();
  }
  bool ar = false;
};

// Sales go unanswered; asked again, it finds them approved.
class CcsLateTerminal final : public PaymentTerminal {
 public:
  QString provider() override { return QStringLiteral("fake"); }
  QString terminalId() override { return QStringLiteral("T-9"); }
  QCoro::Task<TerminalResult> startSale(Decimal amount, QString, QString ref) override
  {
    // Hands the caller's reference back with no verdict, which leaves the charge open for a later
    // queryStatus under that reference.
    TerminalResult r;
    r.status = TerminalTxnStatus::unknown;
    r.amount = amount;
    r.ref = ref;
    co_return r;
  }
  QCoro::Task<TerminalResult> queryStatus(QString ref) override
  {
    TerminalResult r;
    r.status = TerminalTxnStatus::approved;
    r.ref = ref;
    // Fixed at 10 whatever was asked, to agree with the first cart's charge in the test that uses
    // this terminal; the second cart there asks for 12.
    r.amount = *Decimal::parse("10");
    r.timestamp = Clock::now();
    co_return r;
  }
  QCoro::Task<bool> cancelPending() override { co_return false; }
  QCoro::Task<TerminalResult> voidSale(QString, QString) override { co_return TerminalResult{}; }
  QCoro::Task<TerminalResult> refund(QString, QString, Decimal) override { co_return TerminalResult{}; }
  QCoro::Task<SettlementReport> settlementReport(QDateTime, QDateTime, QString) override { co_return SettlementReport{}; }
};

// The order of the members matters: each is built from those above it, and they are destroyed in
// reverse, so the running show goes before the sheet, and the sheet before the payments, ports,
// prefs and clock.
struct CcsRig {
  FakeClock clock;
  vtest::MemoryPrefs prefs;
  std::shared_ptr<vtest::FakePaymentTerminal> fake = std::make_shared<vtest::FakePaymentTerminal>();
  std::unique_ptr<vtest::CardPaymentsRig> cards = std::make_unique<vtest::CardPaymentsRig>(prefs, fake);
  CcsPorts ports;
  std::unique_ptr<CardChargeSheet> sheet = std::make_unique<CardChargeSheet>(cards->cards, ports);
  std::shared_ptr<vtest::Started<CardSheetResult>> running;

  // Opens the sheet and waits until the terminal's answer is shown (the
  // ledger's writes end on its store's thread), unless it waits on purpose.
  void open(const char* amount = "10", bool answered = true)
  {
    // The amount is parsed before the show starts and captured by value. It must be a valid
    // decimal text, as the parsed optional is read without a check.
    running = vtest::start([this, a = *Decimal::parse(amount)] { return sheet->show(a, QStringLiteral("EGP")); });
    // With the answer held back the phase stays at waiting and settle would not be satisfied, so
    // that path waits for the sale to reach the fake instead. It therefore works only while the
    // fake is the terminal in use.
    if (answered) settle();
    else vtest::waitUntil([&] { return fake->sales.size() > 0; });
  }
  void settle()
  {
    // An ended show counts as settled too, because a refused charge, such as one of 0, closes
    // without an answer to show.
    vtest::waitUntil([&] { return ended() || (sheet->phase() != u"waiting" && sheet->phase() != u"starting"); });
  }
  bool ended() { return running && running->done; }
  // The waiting show resumes through the event loop.
  bool endedSoon() { return vtest::waitUntil([&] { return ended(); }); }
  // Valid only once the show has ended, so the tests assert endedSoon first.
  CardSheetResult result() { return *running->value; }
  // A key that the view lacks reads as an empty text, so a misspelt one shows up as a mismatch.
  QString text(const char* key) { return sheet->view().value(QString::fromLatin1(key)).toString(); }
  void restart()
  {
    // The sheet goes first because it was built on the payments about to be replaced. The new
    // payments get the same prefs and the terminal now in use, including one a test has swapped
    // in, so what was stored carries over while the state in memory starts anew.
    sheet.reset();
    cards = std::make_unique<vtest::CardPaymentsRig>(prefs, cards->terminal);
    sheet = std::make_unique<CardChargeSheet>(cards->cards, ports);
  }
};

TEST(CardChargeSheet, EachAnswerGivesItsPhaseAndWords)
{
  const struct {
    const char* name;
    TerminalTxnStatus status;
    std::optional<TerminalDeclineReason> reason;
    const char* phase;
    const char* heading;
    const char* body;
  } cases[] = {
      {"declined", TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds, "declined",
       "Payment not completed", "Insufficient funds. Ask for another card or cash."},
      {"declined for no reason", TerminalTxnStatus::declined, std::nullopt, "declined", "Payment not completed",
       "The bank declined. Nothing was charged."},
      {"cancelled", TerminalTxnStatus::cancelled, std::nullopt, "cancelled", "Payment cancelled",
       "Nothing was charged."},
      {"unknown", TerminalTxnStatus::unknown, std::nullopt, "unknown", "The terminal did not answer",
       "The card may have been charged. Do not retry before checking the terminal."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case keeps an earlier attempt from showing up in the next one.
    CcsRig rig;
    rig.fake->answers.push_back({c.status, c.reason});
    rig.open();
    EXPECT_EQ(rig.sheet->phase(), QString::fromLatin1(c.phase));
    EXPECT_EQ(rig.text("heading"), QString::fromUtf8(c.heading));
    EXPECT_EQ(rig.text("body"), QString::fromUtf8(c.body));
    EXPECT_TRUE(rig.sheet->view().value(QStringLiteral("closeShown")).toBool());
    EXPECT_EQ(rig.text("title"), u"Card terminal (demo)");
    // None of these four answers ends the sheet by itself: it stays until close, and then reports
    // closed, even where the card may have been charged.
    EXPECT_FALSE(rig.ended());
    rig.sheet->close();
    ASSERT_TRUE(rig.endedSoon());
    EXPECT_EQ(rig.result().action, CardSheetAction::closed);
  }
}

TEST(CardChargeSheet, AnApprovalShowsFor1400MsThenEndsApproved)
{
  CcsRig rig;
  // No answer is queued here, and the fake then approves the sale.
  rig.open("25");
  ASSERT_EQ(rig.sheet->phase(), u"approved");
  EXPECT_EQ(rig.text("heading"), u"Approved");
  // U+2066 and U+2069 isolate each value as left-to-right text, so its digits and dots keep their
  // order whatever surrounds them; the label stays outside.
  EXPECT_EQ(rig.sheet->view().value(QStringLiteral("details")).toStringList(),
            (QStringList{QStringLiteral("Card: \u2066•••• 4242 · visa\u2069"), QStringLiteral("Auth code: \u2066A1B2C3\u2069"),
                         QStringLiteral("RRN: \u2066612345678901\u2069")}));
  EXPECT_FALSE(rig.sheet->view().value(QStringLiteral("closeShown")).toBool());
  // Both calls must be ignored: the money is taken, so ending as closed or for cash would lose the
  // approval for this order.
  rig.sheet->close();
  rig.sheet->payCash();
  // Checks both sides of the limit: at 1,399 ms the sheet is still up, and one more millisecond
  // makes 1,400 and ends it.
  rig.clock.advance(1399);
  vtest::drainEvents();
  EXPECT_FALSE(rig.ended()) << "no way out while approved";
  rig.clock.advance(1);
  vtest::drainEvents();
  ASSERT_TRUE(rig.endedSoon());
  EXPECT_EQ(rig.result().action, CardSheetAction::approved);
  ASSERT_TRUE(rig.result().attempt);
  EXPECT_EQ(rig.result().attempt->state, CardPaymentState::approved);
  EXPECT_FALSE(rig.sheet->shown());
}

TEST(CardChargeSheet, TryAgainChargesAgainAndPayCashEndsForCash)
{
  CcsRig rig;
  // The answers are used in the order queued: the decline for the opening charge, the cancel for
  // the second try.
  rig.fake->answers.push_back({TerminalTxnStatus::declined, TerminalDeclineReason::cardBlocked});
  rig.fake->answers.push_back({TerminalTxnStatus::cancelled, std::nullopt});
  rig.open();
  EXPECT_EQ(rig.text("primary"), u"Try again");
  EXPECT_EQ(rig.text("secondary"), u"Pay cash");
  rig.sheet->tryAgain();
  // Settle returns on any phase but starting and waiting, so tryAgain must already have left the
  // declined phase when this runs.
  rig.settle();
  // After a decline a new sale may go to the terminal, unlike after an unanswered charge, which
  // has to be checked first.
  EXPECT_EQ(rig.fake->sales.size(), 2);
  EXPECT_EQ(rig.sheet->phase(), u"cancelled");
  rig.sheet->payCash();
  ASSERT_TRUE(rig.endedSoon());
  EXPECT_EQ(rig.result().action, CardSheetAction::payCash);
}

TEST(CardChargeSheet, TheTickerCountsAndTheCustomersCancelComesBack)
{
  CcsRig rig;
  // Keeps the sale pending until release, so that the waiting phase lasts long enough to be looked
  // at.
  rig.fake->holdAnswers();
  rig.open("10", false);
  ASSERT_EQ(rig.sheet->phase(), u"waiting");
  EXPECT_EQ(rig.text("body"), u"or insert it · waiting for the terminal (0s)");
  EXPECT_FALSE(rig.sheet->view().value(QStringLiteral("closeShown")).toBool());
  // The fake clock drives the ticker: 3,000 ms give 3 seconds, with no real waiting.
  rig.clock.advance(3000);
  EXPECT_EQ(rig.sheet->seconds(), 3);
  EXPECT_EQ(rig.text("body"), u"or insert it · waiting for the terminal (3s)");
  rig.sheet->close();
  EXPECT_FALSE(rig.ended()) << "no close while the terminal waits";
  // The fake cannot stop a sale: the button comes back.
  vtest::resultOf([&] { return rig.sheet->customerCancelledNow(); });
  EXPECT_FALSE(rig.sheet->cancelling());
  EXPECT_EQ(rig.text("secondary"), u"Customer cancelled");
  // Queued while the sale is still held, and used for it once released, so the customer's cancel
  // does show as the terminal's own answer in the end.
  rig.fake->answers.push_back({TerminalTxnStatus::cancelled, std::nullopt});
  rig.fake->release();
  rig.settle();
  EXPECT_EQ(rig.sheet->phase(), u"cancelled");
  rig.clock.advance(5000);
  // Another 5,000 ms have passed, yet the count stays at 3 and not 8.
  EXPECT_EQ(rig.sheet->seconds(), 3) << "the ticker stopped with the answer";
}

TEST(CardChargeSheet, AnUnansweredChargeIsShownAtOnceAndNothingIsCharged)
{
  CcsRig rig;
  rig.fake->answers.push_back({TerminalTxnStatus::unknown, std::nullopt});
  rig.open("7");
  // Closing the sheet does not resolve the charge of 7, which is why it comes back on the next
  // opening.
  rig.sheet->close();
  ASSERT_TRUE(rig.endedSoon());
  // Asks for 9, but the open charge of 7 is shown in its place and the terminal gets no sale.
  rig.open("9");
  EXPECT_EQ(rig.sheet->phase(), u"unknown");
  EXPECT_EQ(rig.fake->sales.size(), 1) << "no second charge";
  const QStringList details = rig.sheet->view().value(QStringLiteral("details")).toStringList();
  ASSERT_EQ(details.size(), 1);
  // Only the start is compared, the amount and the opening of the next isolate, as the rest is the
  // time of the charge.
  EXPECT_TRUE(details[0].startsWith(u"\u2066EGP 7\u2069 · \u2066")) << details[0].toStdString();
  EXPECT_EQ(rig.text("primary"), u"Check the terminal");
  // The fake finds nothing: declined, shown as the decline it is.
  vtest::resultOf([&] { return rig.sheet->checkTerminalNow(); });
  EXPECT_EQ(rig.sheet->phase(), u"declined");
  EXPECT_EQ(rig.text("heading"), u"Payment not completed");
}

TEST(CardChargeSheet, ARefusalForNoTerminalOrAmountEndsClosedAtOnce)
{
  for (const char* amount : {"0", "-1"}) {
    SCOPED_TRACE(amount);
    CcsRig rig;
    rig.open(amount);
    ASSERT_TRUE(rig.endedSoon());
    EXPECT_EQ(rig.result().action, CardSheetAction::closed);
    // The refusal comes before the terminal is asked, so a zero or negative amount never reaches
    // it.
    EXPECT_TRUE(rig.fake->sales.isEmpty());
  }
  CcsRig rig;
  // Taken away after the sheet was built, so this relies on the terminal being looked up when the
  // charge starts.
  rig.cards->terminal = nullptr;
  rig.open();
  ASSERT_TRUE(rig.endedSoon());
  EXPECT_EQ(rig.result().action, CardSheetAction::closed);
}

TEST(CardChargeSheet, CheckingFindsTheEarlierCartsApprovalAndThisOrderStaysUnpaid)
{
  CcsRig rig;
  rig.cards->terminal = std::make_shared<CcsLateTerminal>();
  rig.open("10");
  ASSERT_EQ(rig.sheet->phase(), u"unknown");
  rig.sheet->close();
  // The second cart meets the first one's charge only through what the prefs kept, as it would
  // after the till was started again.
  rig.restart();
  rig.open("12");
  ASSERT_EQ(rig.sheet->phase(), u"unknown");
  vtest::resultOf([&] { return rig.sheet->checkTerminalNow(); });
  // The terminal did answer approved, but for the cart of 10, so for this cart of 12 the phase is
  // declined. The earlierPayment flag is what tells this from a real decline and picks the other
  // heading and body.
  EXPECT_EQ(rig.sheet->phase(), u"declined");
  EXPECT_TRUE(rig.sheet->earlierPayment());
  EXPECT_EQ(rig.text("heading"), u"The earlier payment was charged");
  EXPECT_EQ(rig.text("body"),
            u"It is listed on the card tab under «needs a void» — void it there. This order is still unpaid.");
  // Well past the 1,400 ms after which an approval for this order would have ended the sheet.
  rig.clock.advance(5000);
  EXPECT_FALSE(rig.ended()) << "not approved for this order";
  // The approval must not be held, or a later cart could be paid with it; it is listed once among
  // the orphans instead, to be voided.
  EXPECT_FALSE(rig.cards->cards.held());
  EXPECT_EQ(rig.cards->cards.orphans().size(), 1u);
}

TEST(CardChargeSheet, AChargeFailingOnTheWayShowsTheUnansweredViewNeverNothingCharged)
{
  CcsRig rig;
  QTemporaryFile notADir;
  ASSERT_TRUE(notADir.open());
  // The path lies beneath a plain file, where no database can be made, so the charge fails in its
  // record keeping and not by an answer of the terminal.
  QFuture<bool> opened = rig.prefs.init(notADir.fileName() + "/prefs.sqlite");
  // Waits for the attempt to open to be over, whatever its outcome, so that the charge does not
  // start in the middle of it.
  ASSERT_TRUE(vtest::waitUntil([&] { return opened.isFinished(); }));
  rig.open("10");
  EXPECT_EQ(rig.sheet->phase(), u"unknown");
  EXPECT_EQ(rig.text("heading"), u"The terminal did not answer");
  // With the failure on the way nobody knows whether the card was charged, so the words must not
  // invite a second charge.
  EXPECT_FALSE(rig.text("body").contains(u"Nothing was charged"));
  ASSERT_TRUE(rig.sheet->attempt()) << "the newest attempt is shown";
  EXPECT_EQ(rig.sheet->attempt()->amount, *Decimal::parse("10"));
  rig.sheet->close();
  ASSERT_TRUE(rig.endedSoon());
  rig.prefs.initInMemory();
}

TEST(CardChargeSheet, ArabicWords)
{
  CcsRig rig;
  // The sheet already exists at this point, so the flag has to be read from the ports later, when
  // the words are made.
  rig.ports.ar = true;
  rig.fake->answers.push_back({TerminalTxnStatus::declined, TerminalDeclineReason::notAllowed});
  rig.open();
  EXPECT_EQ(rig.text("title"), u"ماكينة الدفع (تجريبي)");
  EXPECT_EQ(rig.text("heading"), u"العملية متمتش");
  EXPECT_EQ(rig.text("body"), u"الماكينة مقبلتش العملية دي. جرّب تاني بعد لحظة.");
  EXPECT_EQ(rig.text("secondary"), u"ادفع كاش");
  rig.sheet->close();
}

// An Arabic line of the sheet reads right to left with each value in its
// own order: the unanswered charge's amount with its currency, then its
// time; a sale's card, auth code and RRN after their labels.
TEST(CardChargeSheet, ArabicLinesKeepEachValueInItsOwnOrder)
{
  // The Arabic line opens with U+200F, a right-to-left mark: the isolated values do not count
  // towards the direction of the line, and the dot between them has none. The English line below
  // goes without the mark.
  EXPECT_EQ(unansweredLine(true, QStringLiteral("10.35 ر.س"), QStringLiteral("09:30")),
            QStringLiteral("\u200F\u206610.35 ر.س\u2069 · \u206609:30\u2069"));
  EXPECT_EQ(unansweredLine(false, QStringLiteral("10.35 SAR"), QStringLiteral("09:30")),
            QStringLiteral("\u206610.35 SAR\u2069 · \u206609:30\u2069"));
  CcsRig rig;
  rig.ports.ar = true;
  rig.open("25");
  ASSERT_EQ(rig.sheet->phase(), u"approved");
  // Only the RRN line needs the mark here, since its label is in Latin letters and would turn the
  // line left to right; the other two begin with an Arabic letter.
  EXPECT_EQ(rig.sheet->view().value(QStringLiteral("details")).toStringList(),
            (QStringList{QStringLiteral("الكارت: \u2066•••• 4242 · visa\u2069"),
                         QStringLiteral("رقم الموافقة: \u2066A1B2C3\u2069"),
                         QStringLiteral("\u200FRRN: \u2066612345678901\u2069")}));
  // Runs out the approval's showing time so that the show ends before the rig is destroyed.
  rig.clock.advance(CardChargeSheet::kApprovedShownMs);
  ASSERT_TRUE(rig.endedSoon());
}

}  // namespace
}  // namespace vel
