// The card payment of a cart over the ledger: each answer of the terminal
// gives the cashier's words and is written before and after the terminal
// is asked; an approval is held for its cart until a card order is placed,
// which binds it and starts a new cart; a cash placement leaves it an
// orphan; an unresolved charge blocks the next; an order's payment goes
// back as a void or refunds, line by line, each reaching the terminal once.
#include "features/card_terminal/card_payment_controller.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <stdexcept>

#include "core/time/clock.h"
#include "fake_payment_terminal.h"
#include "features/card_terminal/manual_card_entry.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

// A driver that fails at every call.
class CpcThrowingTerminal final : public PaymentTerminal {
 public:
  QString provider() override { return QStringLiteral("fake"); }
  QString terminalId() override { return QString(); }
  QCoro::Task<TerminalResult> startSale(Decimal, QString, QString) override { throw std::runtime_error("driver gone"); }
  QCoro::Task<TerminalResult> queryStatus(QString) override { throw std::runtime_error("driver gone"); }
  QCoro::Task<bool> cancelPending() override { throw std::runtime_error("driver gone"); }
  QCoro::Task<TerminalResult> voidSale(QString, QString) override { throw std::runtime_error("driver gone"); }
  QCoro::Task<TerminalResult> refund(QString, QString, Decimal) override { throw std::runtime_error("driver gone"); }
  QCoro::Task<SettlementReport> settlementReport(QDateTime, QDateTime, QString) override
  {
    throw std::runtime_error("driver gone");
  }
};

// The controller as the till builds it, over a terminal the test sets
// (the current one and the one of its provider) and the store and shift
// it gives.
struct CpcRig : CardTerminalSource, CardAttemptScope {
  std::shared_ptr<PaymentTerminal> current() override { return terminal; }
  std::shared_ptr<PaymentTerminal> forProvider(const QString& provider) override
  {
    const std::shared_ptr<PaymentTerminal> t = earlier ? earlier : terminal;
    return t && t->provider() == provider ? t : nullptr;
  }
  std::optional<QString> storeId() override { return store; }
  std::optional<QString> shiftId() override { return QStringLiteral("shift-7"); }

  CardAttemptPtr charge(const char* amount)
  {
    return vtest::resultOf([&] { return cards.charge(*Decimal::parse(amount), QStringLiteral("SAR")); });
  }
  void placed(const char* client, const char* method, std::optional<QString> server)
  {
    vtest::resultOf([&] {
      return cards.onOrderPlaced(QString::fromLatin1(client), QString::fromLatin1(method), server);
    });
  }
  CardReversalOutcome reverse(const char* orderId, std::optional<const char*> amount, const char* key)
  {
    return vtest::resultOf([&] {
      return cards.reverseForOrder(amount ? Decimal::parse(*amount) : std::nullopt, QString::fromLatin1(orderId),
                                   QString::fromLatin1(key));
    });
  }
  std::shared_ptr<vtest::FakePaymentTerminal> fake()
  {
    auto t = std::make_shared<vtest::FakePaymentTerminal>();
    terminal = t;
    return t;
  }

  vtest::MemoryPrefs prefs;
  std::shared_ptr<PaymentTerminal> terminal;
  std::shared_ptr<PaymentTerminal> earlier;
  std::optional<QString> store = QStringLiteral("s1");
  CardPaymentLedger ledger{prefs};
  std::shared_ptr<ManualCardStore> slips = std::make_shared<ManualCardStore>(prefs);
  ManualCardEntry entry{slips};
  CardPaymentController cards{ledger, *this, *this, entry};
};

CardChargeBlock cpcBlockOf(CpcRig& rig, const char* amount)
{
  try {
    rig.charge(amount);
  } catch (const CardChargeBlocked& blocked) {
    return blocked.block();
  }
  ADD_FAILURE() << "charged " << amount;
  return CardChargeBlock::noTerminal;
}

TEST(CardPaymentController, EachTerminalAnswerIsWrittenWithItsWordsAndOnlyAnApprovalIsHeld)
{
  const struct {
    TerminalTxnStatus status;
    std::optional<TerminalDeclineReason> reason;
    bool arabic;
    CardPaymentState state;
    const char* message;
  } cases[] = {
      {TerminalTxnStatus::approved, std::nullopt, false, CardPaymentState::approved, ""},
      {TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds, false, CardPaymentState::declined,
       "Payment not completed. Insufficient funds. Ask for another card or cash."},
      {TerminalTxnStatus::declined, TerminalDeclineReason::cardBlocked, false, CardPaymentState::declined,
       "Payment not completed. This card is blocked by the bank. Ask for another card or cash."},
      {TerminalTxnStatus::declined, TerminalDeclineReason::notAllowed, false, CardPaymentState::declined,
       "Payment not completed. The terminal refused this operation. Try again in a moment."},
      {TerminalTxnStatus::declined, std::nullopt, false, CardPaymentState::declined,
       "Payment not completed. The bank declined. Nothing was charged."},
      {TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds, true, CardPaymentState::declined,
       "العملية متمتش. الرصيد مش كفاية. اطلب من العميل كارت تاني أو يدفع كاش."},
      {TerminalTxnStatus::cancelled, std::nullopt, false, CardPaymentState::cancelled,
       "Payment cancelled. Nothing was charged."},
      {TerminalTxnStatus::cancelled, std::nullopt, true, CardPaymentState::cancelled, "العملية اتلغت. مفيش فلوس اتخصمت."},
      {TerminalTxnStatus::unknown, std::nullopt, false, CardPaymentState::unknown,
       "The terminal did not answer. The card may have been charged. Do not retry before checking the terminal."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    CpcRig rig;
    rig.fake()->answers.push_back({c.status, c.reason});
    int changes = 0;
    QObject::connect(&rig.cards, &CardPaymentController::changed, [&] { ++changes; });
    const CardAttemptPtr a = rig.charge("25");
    EXPECT_EQ(a->state, c.state);
    EXPECT_EQ(cardAttemptMessage(*a, c.arabic), QString::fromUtf8(c.message));
    EXPECT_EQ(a->ref, rig.cards.cartRef() + QStringLiteral("-1"));
    EXPECT_EQ(a->provider, QStringLiteral("fake"));
    EXPECT_EQ(a->terminalId, QStringLiteral("T-0042"));
    EXPECT_EQ(a->storeId, QStringLiteral("s1"));
    EXPECT_EQ(a->shiftId, QStringLiteral("shift-7"));
    EXPECT_EQ(changes, 2) << "written before and after the terminal";
    EXPECT_EQ(rig.cards.heldFor(Decimal(25)), c.state == CardPaymentState::approved);
    // What a restart reads back.
    CardPaymentLedger again(rig.prefs);
    ASSERT_EQ(again.all().size(), 1u);
    EXPECT_EQ(*again.all()[0], *a);
  }
}

TEST(CardPaymentController, AChargeIsRefusedWithoutATerminalForNoAmountAndWhileAnEarlierOneHasNoAnswer)
{
  CpcRig rig;
  EXPECT_EQ(cpcBlockOf(rig, "-1"), CardChargeBlock::noTerminal) << "no terminal before the amount";
  auto terminal = rig.fake();
  EXPECT_EQ(cpcBlockOf(rig, "0"), CardChargeBlock::invalidAmount);
  EXPECT_EQ(cpcBlockOf(rig, "-1"), CardChargeBlock::invalidAmount);
  EXPECT_TRUE(rig.ledger.all().empty()) << "a refusal writes nothing";

  // Another store's unanswered charge does not block this one.
  rig.store = QStringLiteral("s2");
  terminal->answers.push_back({TerminalTxnStatus::unknown, std::nullopt});
  rig.charge("10");
  rig.store = QStringLiteral("s1");
  rig.prefs.putString(QStringLiteral("userdata"), QString::fromLatin1(R"re({"user":{"id":1,"store":{"id":"s1"}}})re"))
      .waitForFinished();
  ASSERT_TRUE(rig.cards.unresolved().empty());
  const CardAttemptPtr held = rig.charge("100");
  ASSERT_EQ(held->state, CardPaymentState::approved);

  // Its own does, even with an approval that would fit.
  terminal->answers.push_back({TerminalTxnStatus::unknown, std::nullopt});
  rig.placed("c-0", "cash", std::nullopt);
  rig.charge("40");
  EXPECT_EQ(cpcBlockOf(rig, "40"), CardChargeBlock::unresolved);
  EXPECT_EQ(terminal->sales.size(), 3);
}

TEST(CardPaymentController, AHeldApprovalPaysItsCartOnceAndAnotherAmountStartsANewCart)
{
  CpcRig rig;
  auto terminal = rig.fake();
  const CardAttemptPtr first = rig.charge("100.00");
  const QString cart = rig.cards.cartRef();
  EXPECT_EQ(rig.charge("100.0004"), first) << "within half a thousandth: no new charge";
  EXPECT_EQ(terminal->sales.size(), 1);
  const CardAttemptPtr second = rig.charge("100.001");
  EXPECT_NE(rig.cards.cartRef(), cart);
  EXPECT_EQ(second->ref, rig.cards.cartRef() + QStringLiteral("-1"));
  EXPECT_EQ(second->attempt, 1);
  ASSERT_EQ(rig.cards.orphans().size(), 1u);
  EXPECT_EQ(rig.cards.orphans()[0], first);

  // Declined twice, the third attempt under one cart is its -3.
  rig.placed("c-1", "credit", QStringLiteral("o-1"));
  terminal->answers.push_back({TerminalTxnStatus::declined, std::nullopt});
  terminal->answers.push_back({TerminalTxnStatus::declined, std::nullopt});
  rig.charge("5");
  rig.charge("5");
  EXPECT_EQ(rig.charge("5")->ref, rig.cards.cartRef() + QStringLiteral("-3"));

  // A cart key held with the approval must match a key given.
  rig.cards.held()->cartKey = QStringLiteral("k1");
  EXPECT_TRUE(rig.cards.isHeldFor(QStringLiteral("k1"), Decimal(5)));
  EXPECT_FALSE(rig.cards.isHeldFor(QStringLiteral("k2"), Decimal(5)));
  EXPECT_TRUE(rig.cards.isHeldFor(std::nullopt, Decimal(5)));
}

// The approval held for a cart pays that cart only: another cart of the
// same amount is charged anew and leaves the approval as an orphan to void.
TEST(CardPaymentController, AHeldApprovalPaysOnlyTheCartItWasChargedFor)
{
  CpcRig rig;
  auto terminal = rig.fake();
  const auto charge = [&](const char* amount, std::optional<QString> key) {
    return vtest::resultOf([&] { return rig.cards.charge(*Decimal::parse(amount), QStringLiteral("SAR"), key); });
  };
  const CardAttemptPtr first = charge("20", QStringLiteral("k1"));
  EXPECT_EQ(first->cartKey, QStringLiteral("k1")) << "the attempt names its cart";
  const QString cart = rig.cards.cartRef();
  EXPECT_EQ(charge("20", QStringLiteral("k1")), first) << "the same cart: no new charge";
  EXPECT_EQ(charge("20", std::nullopt), first) << "no key given: the amount decides";
  EXPECT_EQ(terminal->sales.size(), 1);
  EXPECT_TRUE(rig.cards.isHeldFor(QStringLiteral("k1"), Decimal(20)));
  EXPECT_FALSE(rig.cards.isHeldFor(QStringLiteral("k2"), Decimal(20)));

  const CardAttemptPtr second = charge("20", QStringLiteral("k2"));
  EXPECT_NE(second, first);
  EXPECT_EQ(terminal->sales.size(), 2);
  EXPECT_NE(rig.cards.cartRef(), cart) << "another cart";
  EXPECT_EQ(second->cartKey, QStringLiteral("k2"));
  ASSERT_EQ(rig.cards.orphans().size(), 1u);
  EXPECT_EQ(rig.cards.orphans()[0], first);
  EXPECT_EQ(rig.cards.held(), second);
}

TEST(CardPaymentController, APlacementBindsTheApprovalOnlyWhenPaidByCard)
{
  CpcRig rig;
  rig.fake();
  const CardAttemptPtr paid = rig.charge("40");
  rig.placed("c-1", "credit", QStringLiteral("o-1"));
  EXPECT_EQ(paid->clientOrderId, QStringLiteral("c-1"));
  EXPECT_EQ(paid->serverOrderId, QStringLiteral("o-1"));
  EXPECT_FALSE(rig.cards.held()) << "a new cart";
  EXPECT_EQ(rig.ledger.forOrder(QStringLiteral(" o-1 ")), paid);

  // Paid in cash after all: the approval stays unbound and is an orphan.
  const CardAttemptPtr left = rig.charge("40");
  rig.placed("c-2", "cash", QStringLiteral("o-2"));
  EXPECT_FALSE(left->isBound());
  ASSERT_EQ(rig.cards.orphans().size(), 1u);
  EXPECT_EQ(rig.cards.orphans()[0], left);

  // No cart ref: nothing bound, a typed slip is kept for the card order.
  rig.entry.setField(QStringLiteral("last4"), QStringLiteral("4242"));
  ASSERT_TRUE(rig.entry.payload(QStringLiteral("2026-12-16T10:00:00.000Z")));
  rig.placed("c-3", "credit", QStringLiteral("o-3"));
  ASSERT_TRUE(rig.slips->forOrder(QStringLiteral("o-3")));
  EXPECT_EQ((*rig.slips->forOrder(QStringLiteral("c-3")))["last4"], "4242");
  EXPECT_TRUE(rig.entry.isEmpty());

  // A slip typed beside a held approval is not kept: the approval paid.
  rig.charge("7");
  rig.entry.setField(QStringLiteral("last4"), QStringLiteral("1111"));
  ASSERT_TRUE(rig.entry.payload(QStringLiteral("x")));
  rig.placed("c-4", "credit", QStringLiteral("o-4"));
  EXPECT_FALSE(rig.slips->forOrder(QStringLiteral("o-4")));
  EXPECT_TRUE(rig.ledger.forOrder(QStringLiteral("o-4")));
}

TEST(CardPaymentController, ATerminalThatFailsLeavesTheChargeUnknownAndResolveAsksAgain)
{
  CpcRig rig;
  rig.terminal = std::make_shared<CpcThrowingTerminal>();
  const CardAttemptPtr a = rig.charge("12");
  EXPECT_EQ(a->state, CardPaymentState::unknown);
  ASSERT_TRUE(a->result);
  EXPECT_EQ(a->result->status, TerminalTxnStatus::unknown);
  EXPECT_EQ(a->result->terminalId, QStringLiteral("SIM-000000"));
  EXPECT_TRUE(a->result->raw.is_object() && a->result->raw.empty());
  EXPECT_EQ(vtest::resultOf([&] { return rig.cards.resolve(a); })->state, CardPaymentState::unknown);
  EXPECT_FALSE(vtest::resultOf([&] { return rig.cards.cancelPending(); }));

  // A provider no terminal serves is asked on the current one; the fake
  // finds nothing of it: declined.
  a->provider = QStringLiteral("gone");
  rig.fake();
  EXPECT_EQ(vtest::resultOf([&] { return rig.cards.resolve(a); })->state, CardPaymentState::declined);
  EXPECT_TRUE(rig.cards.unresolved().empty());
  rig.terminal.reset();
  a->state = CardPaymentState::unknown;
  EXPECT_EQ(vtest::resultOf([&] { return rig.cards.resolve(a); })->state, CardPaymentState::unknown);
}

// Giving an order's card payment back: the amount that goes back, whether
// as a void (the whole charge, the same day) or a refund, its ref, and what
// each answer of the terminal comes to.
TEST(CardPaymentController, AReversalGoesBackAsAVoidOrARefundAndSaysHowItWent)
{
  const QDateTime charged = QDateTime(QDate(2026, 12, 16), QTime(21, 5), Qt::UTC);  // the fake terminal's sale time
  const struct {
    const char* what;
    const char* orderId;
    std::optional<const char*> amount;
    int daysLater;
    TerminalTxnStatus answer;
    CardReversalOutcome outcome;
    const char* kind;  // the terminal operation, none when nothing was asked of it
    const char* sent;
    CardReversalState state;
  } cases[] = {
      {"another order", "o-9", std::nullopt, 0, TerminalTxnStatus::approved, CardReversalOutcome::notTerminal, nullptr,
       "", CardReversalState::none},
      {"whole, same day", "o-1", std::nullopt, 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void", "25",
       CardReversalState::done},
      {"whole by its client id", "c-1", std::nullopt, 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void",
       "25", CardReversalState::done},
      {"within half a thousandth", "o-1", "24.9996", 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void",
       "25", CardReversalState::done},
      {"part, same day", "o-1", "10.50", 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "refund", "10.5",
       CardReversalState::done},
      {"nothing asked", "o-1", "0", 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void", "25",
       CardReversalState::done},
      {"more than was charged", "o-1", "30", 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void", "25",
       CardReversalState::done},
      {"whole, the next day", "o-1", std::nullopt, 1, TerminalTxnStatus::approved, CardReversalOutcome::done, "refund",
       "25", CardReversalState::done},
      {"declined", "o-1", std::nullopt, 0, TerminalTxnStatus::declined, CardReversalOutcome::declined, "void", "25",
       CardReversalState::failed},
      {"cancelled at the terminal", "o-1", "5", 0, TerminalTxnStatus::cancelled, CardReversalOutcome::declined,
       "refund", "5", CardReversalState::failed},
      {"no answer", "o-1", std::nullopt, 0, TerminalTxnStatus::unknown, CardReversalOutcome::unknown, "void", "25",
       CardReversalState::pending},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CpcRig rig;
    auto terminal = rig.fake();
    const CardAttemptPtr a = rig.charge("25");
    rig.placed("c-1", "credit", QStringLiteral("o-1"));
    FakeClock clock(charged.addDays(c.daysLater).addSecs(60));
    terminal->answers.push_back({c.answer, std::nullopt});
    EXPECT_EQ(rig.reverse(c.orderId, c.amount, "refund-key"), c.outcome);
    EXPECT_EQ(a->reversal, c.state);
    if (!c.kind) {
      EXPECT_TRUE(terminal->reversals.isEmpty());
      continue;
    }
    ASSERT_EQ(terminal->reversals.size(), 1);
    EXPECT_EQ(terminal->reversals[0].kind, QString::fromLatin1(c.kind));
    EXPECT_EQ(terminal->reversals[0].amount, *Decimal::parse(c.sent));
    EXPECT_EQ(terminal->reversals[0].saleRef, a->ref);
    EXPECT_EQ(terminal->reversals[0].ref, a->ref + u'-' + QString::fromLatin1(c.kind) + QStringLiteral("-1"));
    EXPECT_EQ(a->reversalRef, terminal->reversals[0].ref);
    EXPECT_EQ(a->reversalKey, QStringLiteral("refund-key"));
    EXPECT_EQ(a->reversedAmount(), c.outcome == CardReversalOutcome::done ? *Decimal::parse(c.sent) : Decimal());
  }
}

// Two refunded lines of a card-paid order: each gives its own amount back
// on the terminal under a ref of its own, a line asked again under its key
// asks nothing more, a reversal the terminal refused is asked about and
// then asked again, and once the whole charge went back nothing is left.
TEST(CardPaymentController, ACardOrderRefundedInTwoLinesGivesBackEachLineOnce)
{
  CpcRig rig;
  auto terminal = rig.fake();
  const CardAttemptPtr a = rig.charge("30");
  rig.placed("c-2", "credit", QStringLiteral("o-2"));
  terminal->answers.push_back({TerminalTxnStatus::declined, std::nullopt});
  EXPECT_EQ(rig.reverse("o-2", "12", "line-1"), CardReversalOutcome::declined);
  EXPECT_EQ(rig.reverse("o-2", "12", "line-1"), CardReversalOutcome::done);
  EXPECT_EQ(rig.reverse("o-2", "12", "line-1"), CardReversalOutcome::done) << "the same line again";
  // More than is left gives back what is left, never a void of the whole.
  EXPECT_EQ(rig.reverse("o-2", "25", "line-2"), CardReversalOutcome::done);
  EXPECT_EQ(rig.reverse("o-2", std::nullopt, "whole"), CardReversalOutcome::done) << "nothing is left";
  EXPECT_EQ(rig.reverse("o-2", "1", "line-1"), CardReversalOutcome::done);
  ASSERT_EQ(terminal->reversals.size(), 3);
  EXPECT_EQ(terminal->reversals[0].ref, a->ref + QStringLiteral("-refund-1"));
  EXPECT_EQ(terminal->reversals[1].kind, QStringLiteral("refund"));
  EXPECT_EQ(terminal->reversals[1].amount, Decimal(12));
  EXPECT_EQ(terminal->reversals[1].ref, a->ref + QStringLiteral("-refund-2")) << "asked again after a decline";
  EXPECT_EQ(terminal->reversals[2].kind, QStringLiteral("refund"));
  EXPECT_EQ(terminal->reversals[2].amount, Decimal(18));
  EXPECT_EQ(terminal->reversals[2].ref, a->ref + QStringLiteral("-refund2-1"));
  EXPECT_EQ(a->reversedAmount(), Decimal(30));
  ASSERT_EQ(a->earlierReversals.size(), 1u);
  EXPECT_EQ(a->earlierReversals[0].key, QStringLiteral("line-1"));
  // A restart reads the same: the first line's key is still done.
  CardPaymentLedger again(rig.prefs);
  ASSERT_EQ(again.all().size(), 1u);
  EXPECT_EQ(again.all()[0]->earlierReversals, a->earlierReversals);
  EXPECT_EQ(again.all()[0]->reversalRef, a->reversalRef);
  EXPECT_EQ(again.all()[0]->reversedAmount(), Decimal(30));
}

// A declined void carrying the charged amount, retried: the first void is
// asked about first and, still declined, a new one goes under -void-2; a
// void found approved on the re-query is done with no new request. An
// orphan is voided under its own key.
TEST(CardPaymentController, ARetriedReversalAsksAboutTheLastRequestFirst)
{
  // The day of the fake terminal's sales: a whole charge goes back as a void.
  FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(21, 6), Qt::UTC));
  CpcRig rig;
  auto terminal = rig.fake();
  const CardAttemptPtr a = rig.charge("20");
  rig.placed("c-5", "credit", QStringLiteral("o-5"));
  terminal->answers.push_back({TerminalTxnStatus::declined, std::nullopt});
  EXPECT_EQ(rig.reverse("o-5", std::nullopt, "cancel-o-5"), CardReversalOutcome::declined);
  ASSERT_EQ(rig.cards.pendingReversals().size(), 1u);
  EXPECT_EQ(vtest::resultOf([&] { return rig.cards.retryReversal(a); }), CardReversalOutcome::done);
  ASSERT_EQ(terminal->reversals.size(), 2);
  EXPECT_EQ(terminal->reversals[1].kind, QStringLiteral("void"));
  EXPECT_EQ(terminal->reversals[1].ref, a->ref + QStringLiteral("-void-2"));
  EXPECT_EQ(a->reversalKey, QStringLiteral("cancel-o-5"));
  EXPECT_TRUE(rig.cards.pendingReversals().empty());
  EXPECT_EQ(rig.reverse("o-5", std::nullopt, "again"), CardReversalOutcome::done) << "already given back";
  EXPECT_EQ(terminal->reversals.size(), 2);

  const CardAttemptPtr orphan = rig.charge("9");
  rig.placed("c-6", "cash", std::nullopt);
  ASSERT_EQ(rig.cards.orphans().size(), 1u);
  EXPECT_EQ(vtest::resultOf([&] { return rig.cards.voidOrphan(orphan); }), CardReversalOutcome::done);
  EXPECT_EQ(orphan->reversalKey, QStringLiteral("orphan-") + orphan->ref);
  EXPECT_EQ(orphan->reversalType, TerminalTxnType::voidSale);
  EXPECT_TRUE(rig.cards.orphans().empty());
}

// Without the terminal that took it, a card order's payment cannot go back
// yet; a driver that fails leaves the reversal open.
TEST(CardPaymentController, WithNoTerminalACardOrderIsNotGivenBackYet)
{
  CpcRig rig;
  rig.fake();
  const CardAttemptPtr a = rig.charge("30");
  rig.placed("c-3", "credit", QStringLiteral("o-3"));
  rig.terminal.reset();
  EXPECT_EQ(rig.reverse("o-3", std::nullopt, "k"), CardReversalOutcome::unknown);
  EXPECT_EQ(a->reversal, CardReversalState::none) << "nothing written";
  rig.terminal = std::make_shared<CpcThrowingTerminal>();
  EXPECT_EQ(rig.reverse("o-3", std::nullopt, "k"), CardReversalOutcome::unknown);
  EXPECT_EQ(a->reversal, CardReversalState::pending);
  EXPECT_EQ(rig.cards.pendingReversals().size(), 1u);
}

}  // namespace
}  // namespace vel
