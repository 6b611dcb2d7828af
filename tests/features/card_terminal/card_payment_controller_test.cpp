// The card payment of a cart: each answer of the terminal gives the
// cashier's words of why and is held only when approved; the approval is
// held for its total until a card order is placed, which binds it and starts
// a new cart; a cash placement keeps it as an orphan to void.
#include "features/card_terminal/card_payment_controller.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <stdexcept>

#include "core/time/clock.h"
#include "fake_payment_terminal.h"
#include "test_support.h"

namespace vel {
namespace {

TEST(CardPaymentController, EachTerminalAnswerSaysWhyAndOnlyAnApprovalIsHeld)
{
  const struct {
    TerminalTxnStatus status;
    std::optional<TerminalDeclineReason> reason;
    bool arabic;
    const char* message;
    bool held;
  } cases[] = {
      {TerminalTxnStatus::approved, std::nullopt, false, "", true},
      {TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds, false,
       "Payment not completed. Insufficient funds. Ask for another card or cash.", false},
      {TerminalTxnStatus::declined, TerminalDeclineReason::cardBlocked, false,
       "Payment not completed. This card is blocked by the bank. Ask for another card or cash.", false},
      {TerminalTxnStatus::declined, TerminalDeclineReason::notAllowed, false,
       "Payment not completed. The terminal refused this operation. Try again in a moment.", false},
      {TerminalTxnStatus::declined, std::nullopt, false, "Payment not completed. The bank declined. Nothing was charged.",
       false},
      {TerminalTxnStatus::declined, TerminalDeclineReason::insufficientFunds, true,
       "العملية متمتش. الرصيد مش كفاية. اطلب من العميل كارت تاني أو يدفع كاش.", false},
      {TerminalTxnStatus::cancelled, std::nullopt, false, "Payment cancelled. Nothing was charged.", false},
      {TerminalTxnStatus::cancelled, std::nullopt, true, "العملية اتلغت. مفيش فلوس اتخصمت.", false},
      {TerminalTxnStatus::unknown, std::nullopt, false,
       "The terminal did not answer. The card may have been charged. Do not retry before checking the terminal.", false},
  };
  for (const auto& c : cases) {
    auto terminal = std::make_shared<vtest::FakePaymentTerminal>();
    terminal->answers.push_back({c.status, c.reason});
    CardPaymentController cards(terminal);
    const CardChargeOutcome out =
        vtest::resultOf([&] { return cards.charge(Decimal(25), QStringLiteral("EGP"), c.arabic); });
    EXPECT_EQ(out.status, c.status) << c.message;
    EXPECT_EQ(out.message, QString::fromUtf8(c.message));
    EXPECT_EQ(cards.held().has_value(), c.held) << c.message;
    EXPECT_EQ(cards.heldFor(Decimal(25)), c.held) << c.message;
  }
}

// A driver that fails mid-sale.
class CardThrowingTerminal final : public PaymentTerminal {
 public:
  QString provider() override { return QStringLiteral("broken"); }
  QString terminalId() override { return QStringLiteral("T-9"); }
  QCoro::Task<TerminalResult> startSale(Decimal, QString, QString) override
  {
    throw std::runtime_error("the serial port went away");
    co_return TerminalResult{};
  }
  QCoro::Task<TerminalResult> queryStatus(QString) override
  {
    throw std::runtime_error("the serial port went away");
    co_return TerminalResult{};
  }
  QCoro::Task<bool> cancelPending() override
  {
    throw std::runtime_error("the serial port went away");
    co_return false;
  }
  QCoro::Task<TerminalResult> voidSale(QString, QString) override
  {
    throw std::runtime_error("the serial port went away");
    co_return TerminalResult{};
  }
  QCoro::Task<TerminalResult> refund(QString, QString, Decimal) override
  {
    throw std::runtime_error("the serial port went away");
    co_return TerminalResult{};
  }
  QCoro::Task<SettlementReport> settlementReport(QDateTime, QDateTime, QString) override
  {
    throw std::runtime_error("the serial port went away");
    co_return SettlementReport{};
  }
};

TEST(CardPaymentController, ADriverThatFailsLeavesTheChargeUnknownAndNothingHeld)
{
  CardPaymentController cards(std::make_shared<CardThrowingTerminal>());
  const CardChargeOutcome out = vtest::resultOf([&] { return cards.charge(Decimal(10), QStringLiteral("EGP"), false); });
  EXPECT_EQ(out.status, TerminalTxnStatus::unknown);
  EXPECT_TRUE(out.message.startsWith(u"The terminal did not answer."));
  EXPECT_FALSE(cards.held());
}

TEST(CardPaymentController, WithoutATerminalNothingIsChargedOrHeld)
{
  CardPaymentController cards;
  EXPECT_FALSE(cards.enabled());
  const CardChargeOutcome out = vtest::resultOf([&] { return cards.charge(Decimal(10), QStringLiteral("EGP"), false); });
  EXPECT_NE(out.status, TerminalTxnStatus::approved);
  EXPECT_FALSE(cards.held());
  cards.setTerminal(std::make_shared<vtest::FakePaymentTerminal>());
  EXPECT_TRUE(cards.enabled());
}

TEST(CardPaymentController, AnApprovalPaysOneCardOrderAndTheTenderCarriesTheTerminalsData)
{
  auto terminal = std::make_shared<vtest::FakePaymentTerminal>();
  CardPaymentController cards(terminal);
  const QString firstCart = cards.cartRef();
  vtest::resultOf([&] { return cards.charge(Decimal(40), QStringLiteral("EGP"), false); });
  ASSERT_TRUE(cards.held());
  EXPECT_TRUE(cards.heldFor(Decimal(40)));
  EXPECT_FALSE(cards.heldFor(Decimal(41))) << "another total is another charge";
  const auto meta = cards.held()->tenderMeta();
  EXPECT_EQ(meta.dump(),
            nlohmann::ordered_json({{"provider", "fake"},
                                    {"terminal_id", "T-0042"},
                                    {"idempotency_key", terminal->sales[0].ref.toStdString()},
                                    {"rrn", "612345678901"},
                                    {"auth_code", "A1B2C3"},
                                    {"last4", "4242"},
                                    {"scheme", "visa"},
                                    {"captured_at", "2026-12-16T21:05:00.000Z"}})
                .dump());

  cards.onOrderPlaced(QStringLiteral("c-1"), QStringLiteral("credit"), QStringLiteral("901"));
  ASSERT_EQ(cards.bound().size(), 1u);
  EXPECT_EQ(cards.bound()[0].clientOrderId, QStringLiteral("c-1"));
  EXPECT_EQ(cards.bound()[0].serverOrderId, QStringLiteral("901"));
  EXPECT_FALSE(cards.held());
  EXPECT_NE(cards.cartRef(), firstCart) << "a new cart starts";

  // Held, then the cashier took cash: the charge is not bound to the cash
  // order; it is kept as an orphan to void.
  vtest::resultOf([&] { return cards.charge(Decimal(40), QStringLiteral("EGP"), false); });
  ASSERT_TRUE(cards.held());
  cards.onOrderPlaced(QStringLiteral("c-2"), QStringLiteral("cash"), std::nullopt);
  EXPECT_EQ(cards.bound().size(), 1u);
  EXPECT_FALSE(cards.held());
  ASSERT_EQ(cards.orphans().size(), 1u);
  EXPECT_EQ(cards.orphans()[0].result.ref, terminal->sales[1].ref);
  EXPECT_NE(terminal->sales[0].ref, terminal->sales[1].ref) << "one reference per attempt";
}

// A card sale kept offline is bound with no back-end id; the id its upload
// brings is set on it once, never on another sale's approval, never over one
// it has.
TEST(CardPaymentController, AnUploadedOfflineSaleGetsItsBackEndId)
{
  auto terminal = std::make_shared<vtest::FakePaymentTerminal>();
  CardPaymentController cards(terminal);
  for (const char* id : {"off-1", "off-2", "on-3"}) {
    vtest::resultOf([&] { return cards.charge(Decimal(40), QStringLiteral("EGP"), false); });
    const std::optional<QString> server =
        QByteArray(id).startsWith("on") ? std::optional<QString>(QStringLiteral("903")) : std::nullopt;
    cards.onOrderPlaced(QString::fromLatin1(id), QStringLiteral("credit"), server);
  }
  int changes = 0;
  QObject::connect(&cards, &CardPaymentController::changed, [&] { ++changes; });
  cards.attachServerId(QStringLiteral("off-2"), QStringLiteral("902"));
  cards.attachServerId(QStringLiteral("on-3"), QStringLiteral("999"));
  cards.attachServerId(QStringLiteral("off-1"), QString());
  ASSERT_EQ(cards.bound().size(), 3u);
  EXPECT_FALSE(cards.bound()[0].serverOrderId);
  EXPECT_EQ(cards.bound()[1].serverOrderId, QStringLiteral("902"));
  EXPECT_EQ(cards.bound()[2].serverOrderId, QStringLiteral("903")) << "an id it has stays";
  EXPECT_EQ(changes, 1);
}

// Giving an order's card payment back: the amount that goes back, whether
// as a void (the whole charge, the same day) or a refund, and what each
// answer of the terminal comes to.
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
  } cases[] = {
      {"another order", "o-9", std::nullopt, 0, TerminalTxnStatus::approved, CardReversalOutcome::notTerminal, nullptr, ""},
      {"whole, same day", "o-1", std::nullopt, 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void", "25"},
      {"whole by its client id", "c-1", std::nullopt, 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void", "25"},
      {"within half a thousandth", "o-1", "24.9996", 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void",
       "25"},
      {"part, same day", "o-1", "10.50", 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "refund", "10.5"},
      {"nothing asked", "o-1", "0", 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void", "25"},
      {"more than was charged", "o-1", "30", 0, TerminalTxnStatus::approved, CardReversalOutcome::done, "void", "25"},
      {"whole, the next day", "o-1", std::nullopt, 1, TerminalTxnStatus::approved, CardReversalOutcome::done, "refund",
       "25"},
      {"declined", "o-1", std::nullopt, 0, TerminalTxnStatus::declined, CardReversalOutcome::declined, "void", "25"},
      {"cancelled at the terminal", "o-1", "5", 0, TerminalTxnStatus::cancelled, CardReversalOutcome::declined, "refund",
       "5"},
      {"no answer", "o-1", std::nullopt, 0, TerminalTxnStatus::unknown, CardReversalOutcome::unknown, "void", "25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto terminal = std::make_shared<vtest::FakePaymentTerminal>();
    CardPaymentController cards(terminal);
    vtest::resultOf([&] { return cards.charge(Decimal(25), QStringLiteral("EGP"), false); });
    cards.onOrderPlaced(QStringLiteral("c-1"), QStringLiteral("credit"), QStringLiteral("o-1"));
    FakeClock clock(charged.addDays(c.daysLater).addSecs(60));
    terminal->answers.push_back({c.answer, std::nullopt});
    const std::optional<Decimal> amount = c.amount ? Decimal::parse(*c.amount) : std::nullopt;
    const CardReversalOutcome out = vtest::resultOf(
        [&] { return cards.reverseForOrder(amount, QString::fromLatin1(c.orderId), QStringLiteral("refund-key")); });
    EXPECT_EQ(out, c.outcome);
    if (!c.kind) {
      EXPECT_TRUE(terminal->reversals.isEmpty());
      continue;
    }
    ASSERT_EQ(terminal->reversals.size(), 1);
    EXPECT_EQ(terminal->reversals[0].kind, QString::fromLatin1(c.kind));
    EXPECT_EQ(terminal->reversals[0].amount, *Decimal::parse(c.sent));
    EXPECT_EQ(terminal->reversals[0].saleRef, terminal->sales[0].ref);
    EXPECT_EQ(terminal->reversals[0].ref, QStringLiteral("refund-key"));
    EXPECT_EQ(cards.bound()[0].reversalKey, QStringLiteral("refund-key"));
    EXPECT_EQ(cards.bound()[0].reversedAmount, c.outcome == CardReversalOutcome::done ? *Decimal::parse(c.sent) : Decimal());
  }
}

// Two refunded lines of a card-paid order: each gives its own amount back
// on the terminal, a line asked again under its key asks nothing more, a
// reversal the terminal refused is asked again, and once the whole charge
// went back nothing is left to ask.
TEST(CardPaymentController, ACardOrderRefundedInTwoLinesGivesBackEachLineOnce)
{
  auto terminal = std::make_shared<vtest::FakePaymentTerminal>();
  CardPaymentController cards(terminal);
  vtest::resultOf([&] { return cards.charge(Decimal(30), QStringLiteral("SAR"), false); });
  cards.onOrderPlaced(QStringLiteral("c-2"), QStringLiteral("credit"), QStringLiteral("o-2"));
  terminal->answers.push_back({TerminalTxnStatus::declined, std::nullopt});
  const auto reverse = [&](std::optional<const char*> amount, const char* key) {
    return vtest::resultOf([&] {
      return cards.reverseForOrder(amount ? Decimal::parse(*amount) : std::nullopt, QStringLiteral("o-2"),
                                   QString::fromLatin1(key));
    });
  };
  EXPECT_EQ(reverse("12", "line-1"), CardReversalOutcome::declined);
  EXPECT_EQ(reverse("12", "line-1"), CardReversalOutcome::done);
  EXPECT_EQ(reverse("12", "line-1"), CardReversalOutcome::done) << "the same line again";
  EXPECT_FALSE(cards.bound()[0].reversed);
  // More than is left gives back what is left, never a void of the whole.
  EXPECT_EQ(reverse("25", "line-2"), CardReversalOutcome::done);
  EXPECT_EQ(reverse(std::nullopt, "whole"), CardReversalOutcome::done) << "nothing is left";
  ASSERT_EQ(terminal->reversals.size(), 3);
  EXPECT_EQ(terminal->reversals[1].kind, QStringLiteral("refund"));
  EXPECT_EQ(terminal->reversals[1].amount, Decimal(12));
  EXPECT_EQ(terminal->reversals[1].ref, QStringLiteral("line-1"));
  EXPECT_EQ(terminal->reversals[2].kind, QStringLiteral("refund"));
  EXPECT_EQ(terminal->reversals[2].amount, Decimal(18));
  EXPECT_EQ(terminal->reversals[2].ref, QStringLiteral("line-2"));
  EXPECT_EQ(cards.bound()[0].reversedAmount, Decimal(30));
  EXPECT_TRUE(cards.bound()[0].reversed);
}

// Without a terminal now, a card order's payment cannot go back yet.
TEST(CardPaymentController, WithNoTerminalACardOrderIsNotGivenBackYet)
{
  auto terminal = std::make_shared<vtest::FakePaymentTerminal>();
  CardPaymentController cards(terminal);
  vtest::resultOf([&] { return cards.charge(Decimal(30), QStringLiteral("SAR"), false); });
  cards.onOrderPlaced(QStringLiteral("c-3"), QStringLiteral("credit"), QStringLiteral("o-3"));
  cards.setTerminal(nullptr);
  EXPECT_EQ(vtest::resultOf([&] { return cards.reverseForOrder(std::nullopt, QStringLiteral("o-3"), QStringLiteral("k")); }),
            CardReversalOutcome::unknown);
  cards.setTerminal(std::make_shared<CardThrowingTerminal>());
  EXPECT_EQ(vtest::resultOf([&] { return cards.reverseForOrder(std::nullopt, QStringLiteral("o-3"), QStringLiteral("k")); }),
            CardReversalOutcome::unknown);
  EXPECT_FALSE(cards.bound()[0].reversed);
}

}  // namespace
}  // namespace vel
